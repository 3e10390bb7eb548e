#pragma once
// A virtual camera: a wanted view that follows one object and looks at another. It moves its own object to
// that view every frame; the CameraBrain on the main camera takes the view of the live virtual camera.
//
// The live camera is the enabled virtual camera (on an active object) with the highest priority; among equal
// priorities it is the one whose priority was set most recently (setting the value it already has counts) or,
// failing that, the one enabled most recently. A priority changed through its field (scene data, the console)
// counts as set when the change is first seen.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/camera/CameraTypes.h"
#include "engine/camera/Framing.h"
#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace engine {

class VirtualCamera : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<VirtualCamera>& type);
    /// Damping closes this fraction of the distance to the wanted pose in `damping` seconds.
    static constexpr float DampingClosure = 0.99f;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /* PRIORITY */
    int Priority() const { return priority; }
    /// Sets the priority and makes this camera the most recently raised one (even when the value is
    /// unchanged).
    void SetPriority(int value);
    /// Order of the last priority change or enable, process-wide; higher is more recent.
    uint64_t PriorityStamp() const;

    /* TARGETS */
    /// Follows `target` (none: stays where it is); the next update jumps to the new place without damping.
    void SetFollow(GameObject* target);
    /// Turns to look at `target` (none: keeps its own rotation); the next update turns without damping.
    void SetLookAt(GameObject* target);
    GameObject* Follow() const { return follow.Get(); }
    GameObject* LookAt() const { return lookAt.Get(); }

    /* VIEW */
    /// Computes this frame's view from the targets and moves the object there. Runs once a frame: later calls
    /// in the same frame return the same view. `dt` is the time the damping works over (seconds).
    const CameraState& UpdateState(float dt);
    /// The view of the last update (the object's pose before the first one).
    CameraState State() const;
    /// Forgets the damping history: the next update goes straight to the wanted view.
    void Snap();

    /* LIVE CAMERA */
    /// The live camera (see the top of this file), or nullptr when no virtual camera is enabled. Valid for
    /// the current call only.
    static VirtualCamera* FindLive();
    /// Every enabled virtual camera on an active object in the current run, in no particular order. Valid for
    /// the current call.
    static std::vector<VirtualCamera*> AllEnabled();
    /// True when this camera is the live one.
    bool IsLive() const { return FindLive() == this; }
    /// The screen's width / height that views are framed for: the renderer's screen, portrait 9:16 without
    /// one.
    static float ScreenAspect();

    /* FIELDS */
    /// Higher is preferred for live (see the top of this file).
    int priority = 10;
    /// The object the camera keeps its offset from; none leaves the camera where it is.
    Ref<GameObject> follow;
    /// The object the camera turns to look at; none keeps the object's own rotation.
    Ref<GameObject> lookAt;
    /// The camera's place relative to the follow target, along the axes of `followSpace` (world units).
    Vec3 followOffset{0, 5, -10};
    FollowSpace followSpace = FollowSpace::World;
    /// Seconds to close most of the gap to the wanted position, per axis of `followSpace`; 0 follows rigidly.
    Vec3 damping{1, 1, 1};
    /// Seconds to close most of the turn towards the look-at target; 0 turns at once.
    float lookAtDamping = 0.5f;
    /// Vertical field of view in degrees.
    float fieldOfView = 60;
    /// When the follow target carries a TargetGroup: the share of the screen's narrower extent (0..1] its
    /// bounding sphere may fill; the camera backs off along its offset until the group fits.
    float groupFramingSize = 0.8f;

    /* FRAMING (see Framing.h) */
    /// Half sizes of a box around the follow target that must show whole on the screen, whatever its shape
    /// (world units); zero turns box framing off. While framing (a box, or keepGroundInView), the camera
    /// looks along its follow offset, whose length is the nearest it comes, and stands where the box fits
    /// the screen's width and height; it turns with the framing, not to its look-at target.
    Vec3 framingExtents{0, 0, 0};
    /// Where that box's centre lies from the follow target (world axes).
    Vec3 framingCenter{0, 0, 0};
    /// Share of each half of the screen left free around the framed box.
    float framingMargin = 0.05f;
    /// The view tilts further down (up to maxPitch degrees below the horizon) and slides within the room the
    /// box leaves, so that it shows the ground rectangle groundMin..groundMax (world x, z at height 0) to
    /// the screen's edges rather than what lies past it.
    bool keepGroundInView = false;
    Vec2 groundMin{0, 0};
    Vec2 groundMax{0, 0};
    float maxPitch = 90;

  private:
    void Stamp();
    // Notices a priority written straight into the field.
    void SyncStamp();
    // The pose the camera wants to reach; `rotation` is set when framing decides the turn too.
    Vec3 WantedPosition(GameObject& target, std::optional<Quat>& rotation);
    bool IsFraming() const;

    uint64_t stamp_ = 0;
    int seenPriority_ = 0;
    bool hasState_ = false;
    uint64_t stateFrame_ = ~uint64_t(0);
    CameraState state_;
    ObjectId seenFollow_;
    ObjectId seenLookAt_;
    // The framing's inputs and answer of the last frame: its search is not redone while nothing moves.
    std::optional<FramingRequest> framedFor_;
    FramedView framed_;
};

}  // namespace engine
