#include "game/core/GameApplication.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/config/ConfigManager.h"
#include "game/core/DeviceQualityUtils.h"
#include "game/core/GameData.h"
#include "game/core/LoadingScene.h"
#include "game/fx/Sound2DKey2AudioProxy.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/QZAnalyticsCustom.h"
#include "game/platform/QZUtils.h"

#ifndef GH_ANALYTICS_API_KEY
#error "GH_ANALYTICS_API_KEY must be set by the build (see game/core/CMakeLists.txt)"
#endif

namespace game {

namespace {

// The run's application object.
struct ApplicationOfRun {
    engine::Ref<GameApplication> instance;
};

engine::Ref<GameApplication>* RunInstance() {
    ApplicationOfRun* run = engine::RunState<ApplicationOfRun>::Current();
    return run ? &run->instance : nullptr;
}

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

void GameApplication::OnDestroy() {
    if (engine::Ref<GameApplication>* instance = RunInstance(); instance && instance->Get() == this) {
        instance->Reset();
    }
    QZApplicationImp::OnDestroy();
}

engine::Routine GameApplication::DelayStartGame() {
    engine::Log::Info("DelayStartGame Start");
    engine::Runtime* rt = engine::Runtime::Current();
    rt->LoadScene(StartScreenSceneName, engine::LoadMode::Additive);
    co_await engine::WaitUntil([this] { return isInitFinish; });
    const engine::Scene* active = rt->ActiveScene();
    if (!StartupScene.empty() && active != nullptr && active->Name() == ApplicationSceneName) {
        LoadingScene::GotoScene(StartupScene, "LoadingScene");
    } else if (rt->FindScene(StartScreenSceneName) != nullptr) {
        // Started straight in another scene (--scene, tests): no change of scene will replace the start
        // screen, so it goes once the platform is ready.
        rt->UnloadSceneAsync(StartScreenSceneName);
    }
    co_await engine::NextFrame();
    engine::Log::Info("DelayStartGame Finish");
    engine::Log::Info("ConfigTestValue:" + GameData::GetConfigTestValue());
}

void GameApplication::Reflect(engine::TypeBuilder<GameApplication>& type) {
    type.Base<QZApplicationImp>();
}

}  // namespace game
