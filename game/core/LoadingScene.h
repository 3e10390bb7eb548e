#pragma once
// Scene changes through a loading overlay. GotoScene loads the overlay scene on top of the current one; the
// overlay's LoadingScene component keeps itself across the change, covers the screen (Enter), replaces every
// scene by the blank scene and then by the next scene, uncovers the screen (Exit) and removes itself. A
// change asked for while one is in progress is dropped. The change in progress belongs to the current run: a
// new runtime starts with none, whatever became of the last one's.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/CoreFwd.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class LoadingScene : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<LoadingScene>& type);
    /// True from GotoScene until the overlay has uncovered the screen and gone.
    static bool Loading();
    /// The scene being entered (the last one asked for); empty before the run's first change.
    static std::string NextScene();
    /// The scene every change passes through, so the old scene is gone before the next one loads.
    static constexpr const char* BlankSceneName = "LoadingBlankScene";

    /// Changes to `nextSceneName` through the overlay scene `loadingSceneName` ("LoadingScene"); nothing when
    /// a change is in progress.
    static void GotoScene(const std::string& nextSceneName, const std::string& loadingSceneName);

    /* LIFECYCLE */
    /// Keeps the overlay across scene changes, then Init() and Enter() with the loading routine to follow.
    void Awake() override;
    /// A change whose overlay dies before the end (the game shutting down) is over.
    void OnDestroy() override;

    /* THE OVERLAY'S OWN STEPS */
    /// Prepares the overlay (uncovered).
    virtual void Init() = 0;
    /// Covers the screen, then calls `callback`.
    virtual void Enter(std::function<void()> callback) = 0;
    /// Uncovers the screen, then calls `callback`.
    virtual void Exit(std::function<void()> callback) = 0;

  private:
    // The run's change in progress; the runtime keeps it.
    struct Change;
    // The current run's change; null with no runtime current.
    static Change* Run();

    engine::Routine LoadingRoutine();
    void Finish();

    bool ownsChange_ = false;
};

}  // namespace game
