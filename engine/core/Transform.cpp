/*
 * Converts between local and world poses by walking up the parents that GameObject holds. The
 * stored state is the local position, rotation and scale; world values are worked out on each
 * call, so moving a parent needs no update of its children. World setters turn the value into the
 * parent's space before storing it. For a root, local and world are the same.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

void Transform::ResetLocal() {
    localPosition_ = {0, 0, 0};
    localRotation_ = {1, 0, 0, 0};
    localScale_ = {1, 1, 1};
}

Mat4 Transform::LocalMatrix() const {
    // Builds translation * rotation * scale, so a point is scaled first, then rotated, then moved,
    // as in TransformPoint.
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::LocalToWorldMatrix() const {
    Mat4 m = LocalMatrix();
    for (const GameObject* p = owner_->Parent(); p; p = p->Parent())
        m = p->transform().LocalMatrix() * m;
    return m;
}

Vec3 Transform::Position() const {
    const GameObject* parent = owner_->Parent();
    if (!parent) return localPosition_;
    return parent->transform().TransformPoint(localPosition_);
}

void Transform::SetPosition(const Vec3& p) {
    const GameObject* parent = owner_->Parent();
    localPosition_ = parent ? parent->transform().InverseTransformPoint(p) : p;
}

Quat Transform::Rotation() const {
    Quat q = localRotation_;
    for (const GameObject* p = owner_->Parent(); p; p = p->Parent())
        q = p->transform().localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quat& q) {
    const GameObject* parent = owner_->Parent();
    // Taking the parent's rotation off the left makes parent * local equal q again in Rotation().
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->transform().Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* p = owner_->Parent(); p; p = p->Parent())
        s *= p->transform().localScale_;
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    const GameObject* parent = owner_->Parent();
    return parent ? parent->transform().TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const GameObject* parent = owner_->Parent();
    // The parents undo their poses first, outermost to innermost; this level then undoes move,
    // rotation and scale.
    const Vec3 inParent = parent ? parent->transform().InverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A scale of 0 flattens an axis and cannot be undone, so that axis gives 0 in place of
    // infinity or NaN.
    const auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::TransformVector(const Vec3& local) const {
    Vec3 v = localRotation_ * (localScale_ * local);
    const GameObject* parent = owner_->Parent();
    return parent ? parent->transform().TransformVector(v) : v;
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 dir = worldPoint - Position();
    // Closer than a millionth of a unit there is no usable direction, and the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::Translate(const Vec3& delta, bool selfSpace) {
    if (selfSpace) {
        SetPosition(Position() + Rotation() * delta);
    } else {
        SetPosition(Position() + delta);
    }
}

void Transform::Rotate(const Vec3& eulerDegrees, bool selfSpace) {
    const Quat r = math::Euler(eulerDegrees);
    if (selfSpace) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left.
        localRotation_ = glm::normalize(localRotation_ * r);
    } else {
        SetRotation(r * Rotation());
    }
}

}  // namespace engine
