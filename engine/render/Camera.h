#pragma once
// A camera the scene can be drawn from. The renderer draws with the main camera: the enabled camera on an
// active object tagged "MainCamera", else the first enabled camera. It looks along its object's forward (+z)
// axis.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"

namespace engine {

class Camera : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Camera>& type);
    void OnEnable() override;
    void OnDisable() override;

    /// The camera the renderer draws with this frame (see the top of this file), or nullptr.
    static Camera* Main();

    /* PROJECTION */
    /// Projection for a viewport of `aspect` (width / height): clip z in -1..1, +z forward.
    Mat4 ProjectionMatrix(float aspect) const;
    /// World to camera space (the inverse of the object's position and rotation; scale is ignored).
    Mat4 ViewMatrix() const;
    /// A world point in screen pixels (x right, y down, origin top left) of a `viewport`-sized screen; z is
    /// the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 viewport) const;
    /// The same for the renderer's current screen size.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The ray through a screen pixel: origin on the near plane and a unit direction.
    void ScreenPointToRay(Vec2 screen, Vec2 viewport, Vec3& origin, Vec3& direction) const;

    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    /// Distances of the near and far clip planes in world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// The colour the frame is cleared to.
    Color backgroundColor{0.53f, 0.71f, 0.86f, 1};
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    /// Among untagged cameras, the lowest depth is drawn first; kept for scene data.
    float depth = 0;
};

}  // namespace engine
