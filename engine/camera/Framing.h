#pragma once
// Framing maths for virtual cameras: how far back a perspective camera must stand for a box or a sphere to
// fit the screen's width as well as its height, and how to tilt and slide such a view so that it shows only
// ground (no sky, nothing beyond the edge of the level). Pure functions of their arguments; the screen's
// shape comes in as an aspect (width / height) and the field of view is vertical, as the Camera's is.

#include "engine/core/Math.h"

namespace engine {

/// What a framed view must hold and what it may show around it.
struct FramingRequest {
    /// Opposite corners of the world box that must show whole.
    Vec3 boundsMin{0, 0, 0};
    Vec3 boundsMax{0, 0, 0};
    /// The view's direction: degrees below the horizon (-89..90) and compass yaw (0 looks along +z).
    float pitch = 45;
    float yaw = 0;
    /// Vertical field of view in degrees, and the screen's width / height.
    float fieldOfView = 60;
    float aspect = 9.0f / 16.0f;
    /// Share of each half of the screen kept free between the box and the screen's edge (0..0.9).
    float margin = 0.05f;
    /// The camera stands at least this far behind the box's centre along the view (world units).
    float minDistance = 0;
    /// With keepGround, the view tilts further down (up to maxPitch, degrees) and slides within the room the
    /// box leaves until every corner of the screen looks at the ground rectangle groundMin..groundMax (world
    /// x and z) on the plane y = groundHeight. Where no tilt manages it the margin gives way (half, then
    /// none); failing that too, the view that shows least past the ground. The box always shows whole.
    bool keepGround = false;
    Vec2 groundMin{0, 0};
    Vec2 groundMax{0, 0};
    float groundHeight = 0;
    float maxPitch = 90;

    bool operator==(const FramingRequest&) const = default;
};

/// A framed view: where the camera stands and how it is turned.
struct FramedView {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    /// The pitch the view ended on (degrees below the horizon).
    float pitch = 0;
    /// Every corner of the screen looks at the ground rectangle (false without keepGround).
    bool onGround = false;
};

namespace framing {

/// Half the horizontal field of view, in degrees, of a vertical field `fieldOfView` on a screen of `aspect`.
float HalfHorizontalFov(float fieldOfView, float aspect);
/// The distance from which a sphere of `radius` fills `share` (0..1] of the narrower of the screen's width
/// and height.
float SphereDistance(float radius, float fieldOfView, float aspect, float share);
/// The closest view of the request's box from its direction (see FramingRequest). Within the room the box
/// leaves, the box sits in the middle of the screen unless the ground asks otherwise.
FramedView FrameBounds(const FramingRequest& request);
/// Where the screen point `screen` (x right, y up, each -1..1 edge to edge) of a camera at `position` turned
/// by `rotation` looks onto the plane y = `height`; false when it looks level or above.
bool GroundPoint(const Vec3& position, const Quat& rotation, float fieldOfView, float aspect, Vec2 screen,
                 float height, Vec3& out);

}  // namespace framing

}  // namespace engine
