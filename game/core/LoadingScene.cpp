/*
 * Carries one scene change at a time, with the state shared through a Change record kept per run.
 * GotoScene marks the record as loading and loads the overlay scene; the overlay's Awake claims
 * the record and starts Enter, whose callback runs LoadingRoutine. After the blank and next scenes
 * have loaded, Exit leads to Finish, which frees the record for another change. If the overlay
 * never claims it or dies early, the completion handler or OnDestroy frees it instead.
 */
#include "game/core/LoadingScene.h"

#include <memory>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"

namespace game {

struct LoadingScene::Change {
    bool Loading = false;
    std::string NextScene;
    // The overlay carrying the change.
    engine::Ref<LoadingScene> overlay;
};

LoadingScene::Change* LoadingScene::Run() {
    return engine::RunState<Change>::Current();
}

bool LoadingScene::Loading() {
    const Change* change = Run();
    return change != nullptr && change->Loading;
}

std::string LoadingScene::NextScene() {
    const Change* change = Run();
    return change ? change->NextScene : std::string();
}

void LoadingScene::GotoScene(const std::string& nextSceneName, const std::string& loadingSceneName) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) {
        engine::Log::Error("GotoScene " + nextSceneName + ": no runtime");
        return;
    }
    Change& change = engine::RunState<Change>::Of(*rt);
    if (change.Loading) return;
    change.Loading = true;
    change.NextScene = nextSceneName;
    // Clears the last change's overlay, because both Awake and the completion handler read an
    // empty reference as "not claimed yet".
    change.overlay.Reset();
    std::shared_ptr<engine::AsyncOperation> op = rt->LoadScene(loadingSceneName, engine::LoadMode::Additive);
    // Without an overlay nothing would ever end the change, and every later change would be dropped.
    op->completed.Connect(nullptr, [raw = op.get(), loadingSceneName] {
        // Looks the record up again instead of capturing it, since the run that owned it may have
        // ended before the load completes.
        Change* current = Run();
        if (current == nullptr || !current->Loading || current->overlay.Get() != nullptr) return;
        engine::Log::Error("GotoScene: '" + loadingSceneName + "' " +
                           (raw->failed ? "could not be loaded" : "has no LoadingScene") +
                           "; the change is dropped");
        current->Loading = false;
    });
}

void LoadingScene::Awake() {
    engine::Runtime* rt = engine::Runtime::Current();
    // LoadingRoutine loads with Single mode, which would otherwise take this object away together
    // with the routine it is running.
    if (rt != nullptr) rt->DontDestroyOnLoad(&gameObject());
    Change* change = Run();
    // Only the first overlay to wake during a change claims it; a second one, or one placed in a
    // scene by hand, fails this test and is destroyed below.
    if (change != nullptr && change->Loading && change->overlay.Get() == nullptr) {
        change->overlay = this;
        ownsChange_ = true;
    }
    Init();
    if (!ownsChange_) {
        engine::Log::Warning("LoadingScene on " + Name() +
                             " has no scene change to carry; it removes itself");
        if (rt != nullptr) rt->Destroy(&gameObject());
        return;
    }
    Enter([this] { StartRoutine(LoadingRoutine()); });
}

void LoadingScene::OnDestroy() {
    if (!ownsChange_) return;
    ownsChange_ = false;
    Change* change = Run();
    // A reference that already reads as none is accepted too, as this object is being destroyed. A
    // record held by another overlay is left alone.
    if (change != nullptr && (change->overlay.Get() == this || change->overlay.Get() == nullptr)) {
        change->overlay.Reset();
        change->Loading = false;
    }
}

engine::Routine LoadingScene::LoadingRoutine() {
    engine::Runtime* rt = engine::Runtime::Current();
    // The operations live in the routine's frame; the waits see them through plain pointers, since a
    // temporary lambda in a co_await expression must not own anything (the compiler may destroy it twice).
    const std::shared_ptr<engine::AsyncOperation> blank =
        rt->LoadSceneAsync(BlankSceneName, engine::LoadMode::Single);
    const engine::AsyncOperation* blankOp = blank.get();
    co_await engine::WaitUntil([blankOp] { return blankOp->isDone; });
    // Takes its own copy of the name, which is needed both for the load and for the error text
    // after the wait.
    const std::string nextScene = NextScene();
    const std::shared_ptr<engine::AsyncOperation> next =
        rt->LoadSceneAsync(nextScene, engine::LoadMode::Single);
    const engine::AsyncOperation* nextOp = next.get();
    co_await engine::WaitUntil([nextOp] { return nextOp->isDone; });
    // Only the blank scene is left: a broken scene file would leave the player on an empty screen for good.
    if (nextOp->failed) {
        engine::App::Fail("The scene '" + nextScene +
                          "' could not be loaded: its file is missing or broken, so the game cannot go on.");
    }
    Exit([this] { Finish(); });
}

void LoadingScene::Finish() {
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&gameObject());
    // With ownership given up, an OnDestroy that runs later returns at once and cannot end a
    // change started in the meantime.
    ownsChange_ = false;
    if (Change* change = Run()) {
        change->overlay.Reset();
        change->Loading = false;
    }
}

void LoadingScene::Reflect(engine::TypeBuilder<LoadingScene>& type) {
    // Init, Enter and Exit are pure virtual, so only derived overlays can be created.
    type.Abstract();
}

}  // namespace game
