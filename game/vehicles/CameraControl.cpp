/*
 * Chooses which virtual camera is in charge by giving one ShowPriority and others HidePriority.
 * Build shows are queued: each request adds a target and an optional action, and BuildCameraShow
 * takes one target per step and schedules itself until the queue is empty, then returns to the
 * player camera. Build and focus shows stop the player from moving, and holdsMoveLock_ remembers
 * this so that it can be undone if the component is destroyed midway. Init runs before cameras are
 * used, whether or not Awake has come first.
 */
#include "game/vehicles/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/core/DeviceQualityUtils.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"

namespace game {

namespace {

void SetPriority(const engine::Ref<engine::VirtualCamera>& cam, int priority) {
    // A camera that TakeCamera could not find is skipped, so one missing camera does not stop the
    // others from switching.
    if (engine::VirtualCamera* c = cam.Get()) c->SetPriority(priority);
}

bool HasPriority(const engine::Ref<engine::VirtualCamera>& cam, int priority) {
    const engine::VirtualCamera* c = cam.Get();
    return c != nullptr && c->Priority() == priority;
}

// The run's cached instance.
struct CameraControlOfRun {
    engine::Ref<CameraControl> s_cameraControl;
};

// Null when no run is current, so callers must check this pointer before looking at the Ref behind
// it.
engine::Ref<CameraControl>* Cached() {
    CameraControlOfRun* run = engine::RunState<CameraControlOfRun>::Current();
    return run ? &run->s_cameraControl : nullptr;
}

}  // namespace

void CameraControl::Awake() {
    Init();
}

void CameraControl::OnDestroy() {
    // Only this instance's own entry is cleared; another CameraControl that has been cached stays.
    if (engine::Ref<CameraControl>* cached = Cached(); cached && cached->Get() == this) *cached = nullptr;
    // A show was still running. ShowPlayerCamera would normally free the player, so it has to be
    // done here instead.
    if (holdsMoveLock_) {
        holdsMoveLock_ = false;
        GameData::Instance().Moveable();
    }
}

// Tries the cached instance, then the main camera's object, then the whole scene. A miss is not
// cached, so a later call searches again.
CameraControl* CameraControl::GetCameraControl() {
    engine::Ref<CameraControl>* cache = Cached();
    if (cache == nullptr) return nullptr;
    if (CameraControl* cached = cache->GetAlive()) return cached;
    CameraControl* found = nullptr;
    if (engine::Camera* main = engine::Camera::Main()) found = main->GetComponent<CameraControl>();
    if (found == nullptr) {
        if (engine::Runtime* rt = engine::Runtime::Current()) found = rt->FindObjectOfType<CameraControl>();
    }
    if (found == nullptr) return nullptr;
    *cache = found;
    // The component may be found before its Awake has run; callers still get it with its cameras
    // resolved.
    found->Init();
    return found;
}

void CameraControl::Clear() {
    if (engine::Ref<CameraControl>* cached = Cached()) *cached = nullptr;
}

// A missing object and an object without the component are treated alike: one error naming the
// field, and null, which the camera switches tolerate.
engine::VirtualCamera* CameraControl::TakeCamera(const engine::Ref<engine::GameObject>& go,
                                                 const char* field) {
    engine::GameObject* obj = go.Get();
    engine::VirtualCamera* cam = obj ? obj->GetComponent<engine::VirtualCamera>() : nullptr;
    if (cam == nullptr) engine::Log::Error(std::string("CameraControl: ") + field + " has no virtual camera");
    return cam;
}

void CameraControl::Init() {
    if (isInit) return;
    isInit = true;
    if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
    // Fallback for a component that does not sit on the camera object itself.
    if (!mainCamera) mainCamera = engine::Camera::Main();
    mPlayerCamera = TakeCamera(mPlayerCameraGo, "mPlayerCameraGo");
    buildCamera = TakeCamera(mBuildCameraGo, "mBuildCameraGo");
    build2Camera = TakeCamera(mBuild2CameraGo, "mBuild2CameraGo");
    mRunCamera = TakeCamera(mRunCameraGo, "mRunCameraGo");
    mRacingCamera = TakeCamera(mRacingCameraGo, "mRacingCameraGo");
    mFoucsCamera = TakeCamera(mFoucsCameraGo, "mFoucsCameraGo");
    ChangeVolumeByDevice();
}

void CameraControl::ChangeVolumeByDevice() {
    // At Best quality the volume is left as the scene has it; it is never switched on here.
    if (DeviceQualityUtils::GetDeviceQuality() == DeviceQualityUtils::QualityType::Best) return;
    if (engine::GameObject* volume = mVolume.Get()) volume->SetActive(false);
}

// Queues a target to be looked at. The targetTransList and targetActionList pair holds what is
// still to be shown, while thisTimeTransList remembers each target of the current run, including
// those already shown.
void CameraControl::ShowBuildCamera2(engine::GameObject* targetTrans, std::function<void()> action,
                                     bool needDelay) {
    Init();
    if (targetTrans == nullptr) {
        // Nothing to look at; the action still completes whatever it stands for.
        engine::Log::Warning("ShowBuildCamera2: no target, running its action without a show");
        if (action) action();
        return;
    }
    // A new run starts with an empty memory, so a target shown in an earlier run can be shown
    // again.
    if (!isBuildCamera) {
        thisTimeTransList.clear();
        thisTimeActionList.clear();
    }
    const bool seen =
        std::any_of(thisTimeTransList.begin(), thisTimeTransList.end(),
                    [&](const engine::Ref<engine::GameObject>& r) { return r.Get() == targetTrans; });
    if (seen) return;
    targetTransList.emplace_back(targetTrans);
    thisTimeTransList.emplace_back(targetTrans);
    // Copied here because the next line moves `action` away; in the opposite order the queue would
    // receive a moved-from function.
    targetActionList.push_back(action);
    thisTimeActionList.push_back(std::move(action));
    // The running show reaches the new entry by itself; starting another would have two chains of
    // steps taking from one queue. `needDelay` has no effect in this case.
    if (isBuildCamera) return;

    // Set before the delay, so requests made while waiting join this run.
    isBuildCamera = true;
    if (needDelay) {
        TansyUtils::DelayAction([this] { BuildCameraShow(); }, BuildStartDelaySeconds, this);
    } else {
        BuildCameraShow();
    }
}

// One step of the show. With A and B queued, the first call shows A, the second shows B, and the
// third finds the queue empty and goes back to the player camera.
void CameraControl::BuildCameraShow() {
    if (targetTransList.empty()) {
        ShowPlayerCamera();
        return;
    }
    GameData::Instance().CantMove();
    holdsMoveLock_ = true;
    isBuildCamera = true;

    engine::GameObject* target = targetTransList.front().Get();
    std::function<void()> action = std::move(targetActionList.front());
    // Both lists lose their front entry together, which keeps each action paired with its target.
    targetTransList.erase(targetTransList.begin());
    targetActionList.erase(targetActionList.begin());

    // Wraps instead of overflowing; only the parity matters.
    index = static_cast<int32_t>(static_cast<uint32_t>(index) + 1u);
    // Successive targets alternate between the two build cameras, so the one showing the last
    // target is not turned away from it while the other takes over. An index of 1 uses
    // build2Camera and 2 uses buildCamera; the wrap from INT32_MAX, odd, to INT32_MIN, even, keeps
    // the alternation.
    const bool odd = (index & 1) != 0;
    engine::VirtualCamera* showing = odd ? build2Camera.Get() : buildCamera.Get();
    if (showing != nullptr) {
        showing->SetFollow(target);
        showing->SetLookAt(target);
    }
    SetPriority(odd ? build2Camera : buildCamera, ShowPriority);
    SetPriority(odd ? buildCamera : build2Camera, HidePriority);
    SetPriority(mPlayerCamera, HidePriority);

    if (action) TansyUtils::DelayAction(std::move(action), BuildCallbackSeconds, this);
    // Timed from the start of this step, separately from the action, so a target without an action
    // is shown just as long.
    TansyUtils::DelayAction([this] { BuildCameraShow(); }, BuildShowSeconds, this);
}

void CameraControl::ShowFoucsCamera(engine::GameObject* targetTrans, float delayTime) {
    Init();
    if (engine::VirtualCamera* focus = mFoucsCamera.Get()) {
        focus->SetFollow(targetTrans);
        focus->SetLookAt(targetTrans);
    }
    SetPriority(mFoucsCamera, ShowPriority);
    SetPriority(mPlayerCamera, HidePriority);
    GameData::Instance().CantMove();
    holdsMoveLock_ = true;
    // Negative, NaN and infinite delays all become 0; an infinite one would otherwise leave the
    // player unable to move.
    const float delay = std::isfinite(delayTime) ? std::max(0.0f, delayTime) : 0.0f;
    TansyUtils::DelayAction([this] { ShowPlayerCamera(); }, delay, this);
}

void CameraControl::ShowPlayerCamera() {
    Init();
    // Lets the next ShowBuildCamera2 start a fresh run instead of waiting for a chain that has
    // ended.
    isBuildCamera = false;
    SetPriority(mRunCamera, HidePriority);
    SetPriority(buildCamera, HidePriority);
    SetPriority(build2Camera, HidePriority);
    SetPriority(mRacingCamera, HidePriority);
    SetPriority(mPlayerCamera, ShowPriority);
    GameData::Instance().Moveable();
    holdsMoveLock_ = false;
}

void CameraControl::SetFollower(engine::GameObject* target) {
    Init();
    if (engine::VirtualCamera* player = mPlayerCamera.Get()) player->SetFollow(target);
}

// Unlike the build and focus shows, this leaves the player's movement alone and sets no timer; the
// view lasts until another call changes the priorities.
void CameraControl::ShowRunnerCamera(engine::GameObject* target) {
    Init();
    if (engine::VirtualCamera* run = mRunCamera.Get()) run->SetFollow(target);
    SetPriority(mRunCamera, ShowPriority);
    SetPriority(mPlayerCamera, HidePriority);
}

void CameraControl::ShowRacingCamera() {
    Init();
    // The zone's doors stand open before the race is bought; driving through them then is just driving.
    if (GameData::GetBuildingData(racingBuildingName) != BuildingStatus::Builded) return;
    SetPriority(mRacingCamera, ShowPriority);
    SetPriority(mPlayerCamera, HidePriority);
    // Optional hook, reached only once the race is built and after the priorities have been
    // switched.
    if (checkStickerUnlock) checkStickerUnlock();
}

bool CameraControl::IsPlayerCamera() const {
    // Tests the priority this class assigned, so it reports the camera that was asked for, and
    // false when the camera is missing.
    return HasPriority(mPlayerCamera, ShowPriority);
}

bool CameraControl::IsRunningCamera() const {
    return HasPriority(mRunCamera, ShowPriority);
}

bool CameraControl::IsRacingCamera() const {
    return HasPriority(mRacingCamera, ShowPriority);
}

bool CameraControl::IsInJunkArea() const {
    if (!IsPlayerCamera()) return false;
    // IsPlayerCamera has already ruled out a null camera. The position compared is the virtual
    // camera's, not that of the target it follows.
    return mPlayerCamera->transform().Position().x < JunkAreaMaxX;
}

void CameraControl::Reflect(engine::TypeBuilder<CameraControl>& type) {
    type.Field("mPlayerCameraGo", &CameraControl::mPlayerCameraGo)
        .Field("mBuildCameraGo", &CameraControl::mBuildCameraGo)
        .Field("mBuild2CameraGo", &CameraControl::mBuild2CameraGo)
        .Field("mRunCameraGo", &CameraControl::mRunCameraGo)
        .Field("mRacingCameraGo", &CameraControl::mRacingCameraGo)
        .Field("mFoucsCameraGo", &CameraControl::mFoucsCameraGo)
        .Field("mVolume", &CameraControl::mVolume)
        .Field("mainCamera", &CameraControl::mainCamera)
        .Field("isInit", &CameraControl::isInit)
        .Field("isBuildCamera", &CameraControl::isBuildCamera)
        .Field("index", &CameraControl::index)
        .Field("racingBuildingName", &CameraControl::racingBuildingName);
}

}  // namespace game
