/*
 * Brings the game up and keeps the run's current application object reachable through Instance.
 * Awake registers the object and sets up the services at once; Start then launches DelayStartGame,
 * which spreads the rest over several frames: start screen, wait for the platform, change of
 * scene, and last the notice about a store that cannot save. The object is held as a weak handle
 * in the run's state, which Awake sets, Instance reads and OnDestroy clears.
 */
#include "game/core/GameApplication.h"

#include <algorithm>
#include <cctype>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/config/ConfigManager.h"
#include "game/core/DeviceQualityUtils.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScene.h"
#include "game/fx/Sound2DKey2AudioProxy.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/QZAnalyticsCustom.h"
#include "game/platform/QZUtils.h"
#include "game/platform/desktop/DesktopUi.h"

#ifndef GH_ANALYTICS_API_KEY
#error "GH_ANALYTICS_API_KEY must be set by the build (see game/core/CMakeLists.txt)"
#endif

namespace game {

namespace {

// The run's application object.
struct ApplicationOfRun {
    // Weak, so once the object is destroyed Get gives null and Instance makes a new one.
    engine::Ref<GameApplication> instance;
};

// Points into the run's state, so callers can assign or reset the handle in place; null when no
// run is current.
engine::Ref<GameApplication>* RunInstance() {
    ApplicationOfRun* run = engine::RunState<ApplicationOfRun>::Current();
    return run ? &run->instance : nullptr;
}

// Checks the shape alone: 20 characters, each a digit or A to Z. A mismatch makes Awake log a
// warning, without the key's text, and analytics starts all the same.
bool LooksLikeApiKey(const std::string& key) {
    return key.size() == 20 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'A' && c <= 'Z');
           });
}

}  // namespace

GameApplication::GameApplication() : ANALYTICS_API_KEY(GH_ANALYTICS_API_KEY) {}

GameApplication* GameApplication::Instance() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    if (GameApplication* app = engine::RunState<ApplicationOfRun>::Of(*rt).instance.Get()) return app;
    engine::GameObject* go = rt->CreateObject("GameApplication");
    // Awake (run by AddComponent) makes it the instance.
    return go->AddComponent<GameApplication>();
}

void GameApplication::Awake() {
    // Registered before anything else: code called further down that asks for Instance would
    // otherwise find none and create a second application object.
    if (engine::Ref<GameApplication>* instance = RunInstance()) *instance = this;
    QZApplicationImp::Awake();

    AnalyticsStartOptions analytics;
    analytics.apiKey = ANALYTICS_API_KEY;
    analytics.crashReporting = true;
    analytics.debugLog = true;
    analytics.inAppMessaging = true;
    if (!LooksLikeApiKey(ANALYTICS_API_KEY)) {
        engine::Log::Warning("The analytics API key of this build is not 20 upper-case letters and digits");
    }
    QZAnalyticsCustom::Start(analytics);

    Sound2DKey2AudioProxy::Install();
    ConfigManager::SetLanguageSource(&QZUtils::GetLanguage);
    DeviceQualityUtils::Apply(DeviceQualityUtils::GetDeviceQuality());
    Login();
    // Only one touch is tracked: the engine's pointer input follows the first finger alone.
}

void GameApplication::Start() {
    QZApplicationImp::Start();
    StartRoutine(DelayStartGame());
}

void GameApplication::Update() {
    if (!engine::Input::GetKeyDown("Escape")) return;
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr || rt->FindObjectOfType<GameManager>() != nullptr) return;
    QuitApp();
}

void GameApplication::OnDestroy() {
    // Clears the handle only while it still names this object, so that destroying an older one
    // does not unregister its successor.
    if (engine::Ref<GameApplication>* instance = RunInstance(); instance && instance->Get() == this) {
        instance->Reset();
    }
    QZApplicationImp::OnDestroy();
}

engine::Routine GameApplication::DelayStartGame() {
    engine::Log::Info("DelayStartGame Start");
    engine::Runtime* rt = engine::Runtime::Current();
    // Additive keeps the first scene, and this object with it, loaded beneath the start screen.
    rt->LoadScene(StartScreenSceneName, engine::LoadMode::Additive);
    co_await engine::WaitUntil([this] { return isInitFinish; });
    // Looked up after the wait, because the active scene may have changed while the platform was
    // getting ready. An empty StartupScene, or any active scene other than the application's,
    // means no change of scene.
    const engine::Scene* active = rt->ActiveScene();
    const bool changing =
        !StartupScene.empty() && active != nullptr && active->Name() == ApplicationSceneName;
    if (changing) {
        LoadingScene::GotoScene(StartupScene, "LoadingScene");
    } else if (rt->FindScene(StartScreenSceneName) != nullptr) {
        // Started straight in another scene (--scene, tests): no change of scene will replace the start
        // screen, so it goes once the platform is ready.
        rt->UnloadSceneAsync(StartScreenSceneName);
    }
    co_await engine::NextFrame();
    engine::Log::Info("DelayStartGame Finish");
    engine::Log::Info("ConfigTestValue:" + GameData::GetConfigTestValue());
    co_await engine::WaitUntil([] { return !LoadingScene::Loading(); });
    // An error already recorded in FailureCode is left as it is, so the first failure is the one
    // reported. Leaving here also skips the save notice, which is meant for a game that is on
    // screen.
    if (changing && rt->FindScene(StartupScene) == nullptr && engine::App::FailureCode() == 0) {
        // The loading overlay itself failed (the change is dropped): the start screen would stay for good.
        engine::App::Fail("The scene '" + StartupScene +
                          "' was not entered (see the log), so the game cannot start.");
        co_return;
    }
    ShowSaveProblem();
}

void GameApplication::ShowSaveProblem() {
    const std::string& problem = engine::Prefs::Store().SaveProblem();
    if (problem.empty()) return;
    engine::Log::Warning("Progress cannot be saved this session: " + problem);
    engine::GameObject* root =
        DesktopUi::MakeScreen("SaveProblemNotice", SaveNoticeSortOrder, engine::Color::Clear());
    // Without a screen to draw on, the warning in the log is all that remains of the notice.
    if (root == nullptr) return;
    // A strip under the counters at the top; the rest of the screen, and the strip too, stay the game's to
    // touch.
    if (auto* backdrop = root->GetComponent<engine::Image>()) backdrop->raycastTarget = false;
    engine::Image* strip =
        DesktopUi::MakePanel(root, "Strip", {0, 0.76f}, {1, 0.82f}, {0.45f, 0.12f, 0.1f, 0.92f});
    if (strip == nullptr) return;
    strip->raycastTarget = false;
    DesktopUi::MakeText(&strip->gameObject(), "Label", SaveNoticeText, 30, {0, 0}, {1, 1});
    if (engine::Runtime* rt = engine::Runtime::Current()) {
        rt->scheduler().Delay(
            root, SaveNoticeSeconds,
            [root] {
                // The run is looked up again when the delay ends rather than captured when it is
                // set.
                if (engine::Runtime* current = engine::Runtime::Current()) current->Destroy(root);
            },
            engine::TimeKind::Real);
    }
}

// Registers the base class and no field of its own, which keeps ANALYTICS_API_KEY out of the
// reflected fields.
void GameApplication::Reflect(engine::TypeBuilder<GameApplication>& type) {
    type.Base<QZApplicationImp>();
}

}  // namespace game
