#pragma once
// A part belt's loading zone. While the crushing truck stands in it, stick let go, one part of carPartName
// comes off the truck's bed onto the belt; all the zones together load at most one part every 0.3 s.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/parts/CarPartName.h"

namespace engine {
class Collider;
}

namespace game {

class Belt;
class CrashTruck;
class JoystickControl;

class BeltTrigger : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<BeltTrigger>& type);
    static constexpr const char* Truck_Tag = "Truck";
    /// The throttle key every zone shares, and its seconds.
    static constexpr const char* ThrottleKey = "BeltTrigger";
    static constexpr float LoadSeconds = 0.3f;

    /// Finds the belt among the parents.
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// Loads one part when the belt runs, the truck stands still, has a part of the kind and the shared
    /// throttle allows; true when one went onto the belt.
    bool TryLoad();

    /* FIELDS */
    CarPartName carPartName = CarPartName::None;
    engine::Ref<Belt> belt;
    engine::Ref<CrashTruck> crashTruck;
    engine::Ref<JoystickControl> joystickControl;
};

}  // namespace game
