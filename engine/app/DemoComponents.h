#pragma once
// Small generic components for engine test scenes and demos, registered by RegisterEngineTypes().

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/core/Scheduler.h"

namespace engine {

/// The axes a movement is measured along.
enum class Space { Self = 0, World = 1 };

/// Moves its object by `velocity` times `speed` units a second of game time, along the object's own axes or
/// the world's.
class Mover : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Mover>& type);
    void Update() override;

    Vec3 velocity{0, 0, 0};
    float speed = 1;
    Space space = Space::World;
};

/// Turns its object about `axis` (its own axes) at `degreesPerSecond` of game time.
class Spinner : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Spinner>& type);
    void Update() override;

    float degreesPerSecond = 90;
    Vec3 axis{0, 1, 0};
};

/// Counts its own lifecycle calls, for tests that check what ran.
class FrameCounter : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<FrameCounter>& type);
    void Start() override { ++starts; }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }

    int starts = 0;
    int fixedUpdates = 0;
    int updates = 0;
};

/// Toggles the active flag of `target` (usually a child) every `interval` seconds of game time while enabled,
/// through the scheduler; counts the toggles.
class Blinker : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Blinker>& type);
    void OnEnable() override;
    void OnDisable() override;

    Ref<GameObject> target;
    float interval = 1;
    int toggles = 0;

  private:
    void Blink();
    TaskId task_ = 0;
    bool warned_ = false;
};

}  // namespace engine
