#pragma once
// Sits on the scene's main camera and chooses which of six virtual cameras drives it: the player's, two
// building cameras used in turn to fly from one newly available building to the next, a short focus shot, the
// runner's and the race's. The live camera is the one raised to ShowPriority most recently; every other one
// is put at HidePriority. Building and focus shots close the movement lock until the view is back on the
// player.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera/CameraFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/RenderFwd.h"

namespace game {

class CameraControl : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CameraControl>& type);
    /// The priority of the camera that should be live, and of all the others.
    static constexpr int ShowPriority = 100;
    static constexpr int HidePriority = -100;
    /// Seconds each building show holds the view, and how far into it its callback runs.
    static constexpr float BuildShowSeconds = 2.5f;
    static constexpr float BuildCallbackSeconds = 1.0f;
    /// Seconds before a delayed show sequence starts.
    static constexpr float BuildStartDelaySeconds = 1.0f;
    /// World x below which the player camera looks at the junkyard.
    static constexpr float JunkAreaMaxX = -60;

    void Awake() override;
    /// A camera control that goes while a show holds the player (the scene is unloaded mid-show) gives the
    /// movement lock back: the call that would have opened it goes with it.
    void OnDestroy() override;

    /* INSTANCE */
    /// The run's cached instance; when there is none, the CameraControl of the main camera, cached and set
    /// up. None when the scene has no such camera, or no runtime is current. Valid for the current call only.
    static CameraControl* GetCameraControl();
    /// Forgets the cached instance.
    static void Clear();
    /// Takes the virtual cameras of the six camera objects and the main camera, then applies the device's
    /// quality to the post-processing volume. Once only.
    void Init();
    /// On a device of class Middle or Low the post-processing volume is switched off; on Best it stays on.
    void ChangeVolumeByDevice();

    /* VIEWS */
    /// Queues a show of `targetTrans`; `action` runs one second into it. A target already queued or shown in
    /// the running sequence is ignored (its action too). The sequence starts one second later with
    /// `needDelay`.
    void ShowBuildCamera2(engine::GameObject* targetTrans, std::function<void()> action, bool needDelay);
    /// A short look at `targetTrans` for `delayTime` seconds with the movement lock closed, then the player
    /// view.
    void ShowFoucsCamera(engine::GameObject* targetTrans, float delayTime);
    /// Back to the player's view; opens the movement lock and ends a building-show sequence.
    void ShowPlayerCamera();
    /// The player camera follows `target` (the vehicle the player takes control of).
    void SetFollower(engine::GameObject* target);
    /// The runner camera follows `target` and goes live.
    void ShowRunnerCamera(engine::GameObject* target);
    /// The race camera goes live; then the sticker collection checks for an unlock. Nothing happens while the
    /// race zone's building (racingBuildingName) is not built.
    void ShowRacingCamera();

    /* QUERIES */
    bool IsPlayerCamera() const;
    bool IsRunningCamera() const;
    bool IsRacingCamera() const;
    /// The player camera is live and looks at the junkyard side of the site.
    bool IsInJunkArea() const;
    /// A building-show sequence is running.
    bool IsBuildCamera() const { return isBuildCamera; }
    /// Building shows waiting in the queue.
    size_t PendingBuildShows() const { return targetTransList.size(); }

    /* HOOKS */
    /// The sticker collection's unlock check, run whenever the race camera goes live. Empty (nothing happens)
    /// until the sticker code installs its check.
    static inline std::function<void()> checkStickerUnlock;

    /* FIELDS */
    engine::Ref<engine::GameObject> mPlayerCameraGo;
    engine::Ref<engine::GameObject> mBuildCameraGo;
    engine::Ref<engine::GameObject> mBuild2CameraGo;
    engine::Ref<engine::GameObject> mRunCameraGo;
    engine::Ref<engine::GameObject> mRacingCameraGo;
    engine::Ref<engine::GameObject> mFoucsCameraGo;
    /// The post-processing volume: an object whose active flag switches the effect.
    engine::Ref<engine::GameObject> mVolume;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::VirtualCamera> mPlayerCamera;
    engine::Ref<engine::VirtualCamera> buildCamera;
    engine::Ref<engine::VirtualCamera> build2Camera;
    engine::Ref<engine::VirtualCamera> mRunCamera;
    engine::Ref<engine::VirtualCamera> mRacingCamera;
    engine::Ref<engine::VirtualCamera> mFoucsCamera;
    bool isInit = false;
    bool isBuildCamera = false;
    /// Counts building shows; its parity picks the building camera.
    int32_t index = 0;
    /// The building of the race zone: its doors switch to the race camera only once it is built.
    std::string racingBuildingName = "Racing1";

  private:
    // Shows the next queued building, or ends the sequence.
    void BuildCameraShow();
    engine::VirtualCamera* TakeCamera(const engine::Ref<engine::GameObject>& go, const char* field);

    std::vector<engine::Ref<engine::GameObject>> targetTransList;
    std::vector<std::function<void()>> targetActionList;
    std::vector<engine::Ref<engine::GameObject>> thisTimeTransList;
    std::vector<std::function<void()>> thisTimeActionList;
    // A building or focus show of this control has closed the movement lock and not yet opened it.
    bool holdsMoveLock_ = false;
};

}  // namespace game
