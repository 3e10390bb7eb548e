/*
 * Moves each virtual camera to a view of its targets and picks the live one among those enabled.
 * UpdateState asks WantedPosition for the place (and, while framing, the turn), closes part of the
 * gap by damping, then caches the view for the frame and writes it to the object, from where the
 * next frame's damping starts. The ids of enabled cameras and the stamp counter are shared through
 * the run's state. FindLive compares priorities first and stamps on a tie, so whatever counts as
 * raising a priority must call Stamp.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/TargetGroup.h"
#include "engine/core/Reflect.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// The run's enabled virtual cameras and the stamp of the latest priority raise. Ids, not pointers: an entry
// whose camera died without OnDisable (a runtime torn down abruptly) just fails to resolve and is dropped.
struct EnabledCameras {
    std::vector<ObjectId> ids;
    uint64_t nextStamp = 1;
};

EnabledCameras* Run() {
    return RunState<EnabledCameras>::Current();
}

// Share of the remaining gap to close this frame so that `seconds` close DampingClosure of it.
float DampStep(float seconds, float dt) {
    // Zero, negative or non-finite seconds mean no damping, so the whole gap closes at once.
    if (!(seconds > 0) || !std::isfinite(seconds)) return 1;
    // With no time passed, as when the game is paused, the pose stays put.
    if (!(dt > 0)) return 0;
    static const float k = -std::log(1 - VirtualCamera::DampingClosure);
    // Exponential decay makes the result independent of frame rate: two steps of 0.01 s leave the
    // same gap as one of 0.02 s. For seconds = 1, k is ln 100, about 4.6, so dt = 0.02 closes
    // about 8.8% and dt = 1 closes 99%.
    return 1 - std::exp(-k * dt / seconds);
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

uint64_t CurrentFrame() {
    const Runtime* rt = Runtime::Current();
    return rt ? rt->clock().FrameCount() : 0;
}

}  // namespace

void VirtualCamera::OnEnable() {
    if (EnabledCameras* run = Run()) run->ids.push_back(Id());
    // Recorded before stamping so that SyncStamp does not take the current value for a fresh
    // change and stamp a second time.
    seenPriority_ = priority;
    Stamp();
    Snap();
}

void VirtualCamera::OnDisable() {
    if (EnabledCameras* run = Run()) std::erase(run->ids, Id());
}

void VirtualCamera::LateUpdate() {
    const Runtime* rt = Runtime::Current();
    UpdateState(rt ? rt->clock().DeltaTime() : 0);
}

void VirtualCamera::SetPriority(int value) {
    priority = value;
    seenPriority_ = value;
    Stamp();
}

uint64_t VirtualCamera::PriorityStamp() const {
    return stamp_;
}

void VirtualCamera::Stamp() {
    EnabledCameras* run = Run();
    // Stamps start at 1, so the 0 given without a run ranks below every real one.
    stamp_ = run ? run->nextStamp++ : 0;
}

void VirtualCamera::SyncStamp() {
    // Runs only when FindLive looks, so a field changed from 10 to 20 and back between two looks
    // goes unnoticed.
    if (priority != seenPriority_) {
        seenPriority_ = priority;
        Stamp();
    }
}

void VirtualCamera::SetFollow(GameObject* target) {
    follow = target;
    Snap();
}

void VirtualCamera::SetLookAt(GameObject* target) {
    lookAt = target;
    Snap();
}

void VirtualCamera::Snap() {
    // Clearing this flag also lets UpdateState compute again within the same frame, and makes
    // State() report the object's own pose until then.
    hasState_ = false;
    stateFrame_ = ~uint64_t(0);
}

CameraState VirtualCamera::State() const {
    if (hasState_) return state_;
    CameraState s;
    s.position = transform().Position();
    s.rotation = transform().Rotation();
    s.fieldOfView = fieldOfView;
    return s;
}

bool VirtualCamera::IsFraming() const {
    const bool box = std::isfinite(framingExtents.x) && std::isfinite(framingExtents.y) &&
                     std::isfinite(framingExtents.z) && glm::length(framingExtents) > 0;
    return box || keepGroundInView;
}

float VirtualCamera::ScreenAspect() {
    if (const RenderSystem* rs = RenderSystem::Current()) {
        const Vec2 size = rs->ScreenSize();
        // Guards against a zero-sized screen, which would give a useless ratio; the portrait
        // fallback is then used.
        if (size.x > 0 && size.y > 0 && std::isfinite(size.x / size.y)) return size.x / size.y;
    }
    return 9.0f / 16.0f;
}

Vec3 VirtualCamera::WantedPosition(GameObject& target, std::optional<Quat>& rotation) {
    Vec3 offset = Finite(followOffset) ? followOffset : Vec3(0, 0, 0);
    const Transform& t = target.transform();
    auto* group = target.GetComponent<TargetGroup>();
    // Must come before t.Position() is read: the group's own LateUpdate may not have run yet this
    // frame, and the camera would trail it by a frame.
    if (group != nullptr) group->UpdateTransform();
    const float fov = std::clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 1.0f, 179.0f);
    // Turned before the framing branch, so a framed view also swings round with the target.
    if (followSpace == FollowSpace::Target) offset = t.Rotation() * offset;

    if (IsFraming()) {
        FramingRequest request;
        Vec3 half = glm::abs(Finite(framingExtents) ? framingExtents : Vec3(0, 0, 0));
        // Taken per axis, so the box grows to hold the group but never shrinks: half sizes (5, 1,
        // 1) with a radius of 3 become (5, 3, 3).
        if (group != nullptr) half = glm::max(half, Vec3(group->BoundingRadius()));
        const Vec3 centre = t.Position() + (Finite(framingCenter) ? framingCenter : Vec3(0, 0, 0));
        request.boundsMin = centre - half;
        request.boundsMax = centre + half;
        const float length = glm::length(offset);
        // Looks back along the offset; with none, straight down.
        const Vec3 forward = length > 1e-4f ? -offset / length : Vec3(0, -1, 0);
        // Pitch is positive downwards. The offset (0, 5, -10) is about 11.18 long and gives
        // forward (0, -0.447, 0.894), hence a pitch of about 26.6 degrees and a yaw of 0.
        request.pitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f)) * math::Rad2Deg;
        request.yaw = std::atan2(forward.x, forward.z) * math::Rad2Deg;
        request.fieldOfView = fov;
        request.aspect = ScreenAspect();
        request.margin = framingMargin;
        request.minDistance = length;
        request.keepGround = keepGroundInView;
        request.groundMin = groundMin;
        request.groundMax = groundMax;
        request.maxPitch = maxPitch;
        // The cached view is reused while the request compares equal, so any new input to the
        // framing has to be part of the request, or a change in it would leave a stale view.
        if (!framedFor_ || !(*framedFor_ == request)) {
            framed_ = framing::FrameBounds(request);
            framedFor_ = request;
        }
        rotation = framed_.rotation;
        return framed_.position;
    }

    if (group != nullptr) {
        const float radius = group->BoundingRadius();
        const float length = glm::length(offset);
        if (radius > 0 && length > 1e-4f) {
            const float needed = framing::SphereDistance(radius, fov, ScreenAspect(), groupFramingSize);
            // Only ever lengthens the offset, keeping its direction: if (0, 5, -10) needs twice
            // its length, it becomes (0, 10, -20).
            if (needed > length) offset *= needed / length;
        }
    }
    return t.Position() + offset;
}

const CameraState& VirtualCamera::UpdateState(float dt) {
    const uint64_t frame = CurrentFrame();
    // The first call in a frame decides the view and the dt used; without this, a second caller
    // would apply the damping twice.
    if (hasState_ && stateFrame_ == frame) return state_;

    // A new target (set through the field, not SetFollow) is a jump, not a glide across the site.
    if (follow.Id() != seenFollow_ || lookAt.Id() != seenLookAt_) {
        seenFollow_ = follow.Id();
        seenLookAt_ = lookAt.Id();
        hasState_ = false;
    }
    // Read after the target check above, which may have just cleared the flag.
    const bool snap = !hasState_;
    // The object holds the last view (it is written below), or wherever scene data or a script put it since.
    CameraState next;
    next.position = transform().Position();
    next.rotation = transform().Rotation();
    next.fieldOfView = std::isfinite(fieldOfView) ? fieldOfView : 60.0f;

    std::optional<Quat> framedRotation;
    if (GameObject* target = follow.GetAlive()) {
        const Vec3 wanted = WantedPosition(*target, framedRotation);
        if (snap) {
            next.position = wanted;
        } else {
            // Damping works along the offset's axes, so a chase camera lags behind and beside its target.
            const Quat axes =
                followSpace == FollowSpace::Target ? target->transform().Rotation() : Quat(1, 0, 0, 0);
            // The gap is turned into the damping axes, scaled per axis and turned back below. With
            // damping (0, 1, 1), the x gap closes at once while y and z lag.
            const Vec3 gap = glm::inverse(axes) * (wanted - next.position);
            const Vec3 step(gap.x * DampStep(damping.x, dt), gap.y * DampStep(damping.y, dt),
                            gap.z * DampStep(damping.z, dt));
            next.position += axes * step;
        }
    }
    // A framed turn takes precedence over the look-at target, because the framed position only
    // fits the box when seen from that angle.
    if (framedRotation) {
        next.rotation =
            snap ? *framedRotation : math::Slerp(next.rotation, *framedRotation, DampStep(lookAtDamping, dt));
    } else if (GameObject* target = lookAt.GetAlive()) {
        if (auto* group = target->GetComponent<TargetGroup>()) group->UpdateTransform();
        // Aims from the damped position, not the wanted one, since that is where the camera will
        // stand.
        const Vec3 dir = target->transform().Position() - next.position;
        // A target at the camera's own place gives no direction to look in, so the rotation is
        // kept.
        if (glm::length(dir) > 1e-5f && Finite(dir)) {
            const Quat wanted = math::LookRotation(dir, {0, 1, 0});
            next.rotation = snap ? wanted : math::Slerp(next.rotation, wanted, DampStep(lookAtDamping, dt));
        }
    }
    if (!Finite(next.position)) next.position = transform().Position();

    state_ = next;
    hasState_ = true;
    stateFrame_ = frame;
    // The written pose is the start of the next update, so a script that moves the object in
    // between shifts where damping begins.
    transform().SetPositionAndRotation(state_.position, state_.rotation);
    return state_;
}

std::vector<VirtualCamera*> VirtualCamera::AllEnabled() {
    std::vector<VirtualCamera*> out;
    EnabledCameras* run = Run();
    if (run == nullptr) return out;
    // The predicate does two jobs in one pass: it drops ids that no longer resolve to a camera and
    // collects the usable ones. A camera that resolves but is inactive stays listed, as OnDisable
    // is what removes it.
    std::erase_if(run->ids, [&](ObjectId id) {
        auto* cam = dynamic_cast<VirtualCamera*>(Object::Find(id));
        if (cam == nullptr) return true;
        if (cam->IsActiveAndEnabled()) out.push_back(cam);
        return false;
    });
    return out;
}

VirtualCamera* VirtualCamera::FindLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* cam : AllEnabled()) {
        // Each camera is synced before it is compared, so a priority written to the field counts
        // in this very call. With priorities 10 and 10 and stamps 3 and 5, the second camera wins.
        cam->SyncStamp();
        if (best == nullptr || cam->priority > best->priority ||
            (cam->priority == best->priority && cam->stamp_ > best->stamp_)) {
            best = cam;
        }
    }
    return best;
}

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& type) {
    type.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("followSpace", &VirtualCamera::followSpace)
        .Field("damping", &VirtualCamera::damping)
        .Field("lookAtDamping", &VirtualCamera::lookAtDamping)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("groupFramingSize", &VirtualCamera::groupFramingSize)
        .Field("framingExtents", &VirtualCamera::framingExtents)
        .Field("framingCenter", &VirtualCamera::framingCenter)
        .Field("framingMargin", &VirtualCamera::framingMargin)
        .Field("keepGroundInView", &VirtualCamera::keepGroundInView)
        .Field("groundMin", &VirtualCamera::groundMin)
        .Field("groundMax", &VirtualCamera::groundMax)
        .Field("maxPitch", &VirtualCamera::maxPitch);
}

}  // namespace engine
