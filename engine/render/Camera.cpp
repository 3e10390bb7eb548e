/*
 * Registers cameras with the render system, picks the main one, and converts between world and
 * screen. WorldToScreenPoint and ScreenPointToRay both build on ProjectionMatrix and ViewMatrix,
 * so they agree with each other as long as they get the same viewport. The matrices are computed
 * anew on each call from the fields and the transform, and unusable field values are replaced or
 * clamped on the way.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Camera::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Track(*this);
}

void Camera::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Untrack(*this);
}

Camera* Camera::Main() {
    // With a render system its answer is final, even when null; the search below serves runs
    // without one.
    if (RenderSystem* rs = RenderSystem::Current()) return rs->MainCamera();
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    for (GameObject* go : rt->FindAllWithTag("MainCamera")) {
        if (!go->ActiveInHierarchy()) continue;
        for (Camera* c : go->GetComponents<Camera>()) {
            if (c->IsActiveAndEnabled()) return c;
        }
    }
    return rt->FindObjectOfType<Camera>();
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (!std::isfinite(aspect) || aspect <= 1e-4f) aspect = 1;
    const float n = std::max(1e-3f, std::isfinite(nearClipPlane) ? nearClipPlane : 0.3f);
    // Keeps the far plane beyond the near one: near 5 with far 2 gives far 5.01, so the depth
    // range never becomes zero.
    const float f = std::max(n + 1e-2f, std::isfinite(farClipPlane) ? farClipPlane : 1000.0f);
    if (orthographic) {
        const float h = std::max(1e-3f, std::isfinite(orthographicSize) ? orthographicSize : 5.0f);
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, n, f);
    }
    // The tangent of half the angle is 0 at 0 degrees and unbounded at 180, so both ends are kept
    // out.
    const float fov = std::clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 1.0f, 179.0f);
    return glm::perspectiveLH_NO(fov * math::Deg2Rad, aspect, n, f);
}

Mat4 Camera::ViewMatrix() const {
    const Mat4 world =
        glm::translate(Mat4(1), transform().Position()) * glm::mat4_cast(transform().Rotation());
    return glm::inverse(world);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 viewport) const {
    const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1;
    const Vec4 view = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix(aspect) * view;
    // A point in the camera's plane has w = 0 and would divide by zero. Negative w is kept, so
    // callers must check z for points behind the camera.
    const float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    // Flips y, which points up in clip space: ndc (0.5, 0.5) on a 1000 x 1000 viewport lands at
    // pixel (750, 250).
    return {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const RenderSystem* rs = RenderSystem::Current();
    return WorldToScreenPoint(world, rs ? rs->ScreenSize() : Vec2(540, 960));
}

void Camera::ScreenPointToRay(Vec2 screen, Vec2 viewport, Vec3& origin, Vec3& direction) const {
    const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1;
    const Mat4 inv = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    const Vec2 ndc(viewport.x > 0 ? screen.x / viewport.x * 2 - 1 : 0,
                   viewport.y > 0 ? 1 - screen.y / viewport.y * 2 : 0);
    // Depth -1 is the near plane and 1 the far plane; the ray runs through the pixel's point on
    // each. The division by w is needed after an inverse projection.
    Vec4 a = inv * Vec4(ndc, -1, 1);
    Vec4 b = inv * Vec4(ndc, 1, 1);
    a /= a.w;
    b /= b.w;
    origin = Vec3(a);
    const Vec3 d = Vec3(b) - Vec3(a);
    const float len = glm::length(d);
    direction = len > 1e-9f ? d / len : transform().Forward();
}

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth);
}

}  // namespace engine
