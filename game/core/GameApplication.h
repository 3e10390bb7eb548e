#pragma once
// The application object: the first thing the game makes and the last it loses. It is the platform facade
// (through QZApplicationImp); on creation it starts analytics, installs the sound-key resolvers, sets the
// quality for the device and signs in; before its first frame it starts the publisher SDK and the delayed
// start, which shows the start screen, waits for the platform and enters the game scene.

#include <string>

#include "engine/core/ReflectFwd.h"
#include "engine/core/Routine.h"
#include "game/platform/QZApplicationImp.h"

namespace game {

class GameApplication : public QZApplicationImp {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<GameApplication>& type);
    /// The scene entered after start-up ("" enters none).
    static inline std::string StartupScene = "GameScene";
    /// The first scene, the one that holds the application object.
    static constexpr const char* ApplicationSceneName = "Application";
    /// The start screen, loaded over the first scene while the platform gets ready.
    static constexpr const char* StartScreenSceneName = "LoadingSceneStart";
    /// The notice shown once the game is on screen when the preference store cannot save (read-only, written
    /// by a newer version, or no file at all); the log has the reason.
    static constexpr const char* SaveNoticeText = "Progress cannot be saved this session";
    /// Real seconds the notice stays.
    static constexpr double SaveNoticeSeconds = 8.0;
    /// Over the game's screens, under the advert and purchase overlays.
    static constexpr int SaveNoticeSortOrder = 15000;

    GameApplication();

    /// The current run's live application object; made on an object of its own when there is none.
    static GameApplication* Instance();

    /* LIFECYCLE */
    void Awake() override;
    void Start() override;
    /// The back key while no game scene is up (the start screen, which can last until the SDK's time-out):
    /// the GameManager answers it once the game scene is.
    void Update() override;
    void OnDestroy() override;

    /// The analytics API key (a build setting: GH_ANALYTICS_API_KEY). Never logged.
    std::string ANALYTICS_API_KEY;

  private:
    engine::Routine DelayStartGame();
    // Says once, in the log and on screen, that this run's progress cannot be saved, if so.
    static void ShowSaveProblem();
};

}  // namespace game
