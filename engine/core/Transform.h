#pragma once
// Position, rotation and scale of a scene object relative to its parent. The hierarchy itself (parent and
// children) lives in GameObject; a Transform is always embedded in its GameObject.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject& gameObject() const { return *owner_; }

    /* LOCAL POSE */
    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }
    /// Local rotation as Euler angles in degrees.
    Vec3 LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation_ = math::Euler(degrees); }
    /// Sets local position, rotation and scale back to identity.
    void ResetLocal();

    /* WORLD POSE */
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    /// World scale ignoring any skew from rotated, non-uniformly scaled parents.
    Vec3 LossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const { return Rotation() * math::Forward(); }
    Vec3 Right() const { return Rotation() * math::Right(); }
    Vec3 Up() const { return Rotation() * math::Up(); }
    /// Turns the object so that its forward axis points along `dir` (world space).
    void SetForward(const Vec3& dir) { SetRotation(math::LookRotation(dir, {0, 1, 0})); }

    /// Turns the object so that its forward axis points at `worldPoint`.
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = {0, 1, 0});
    /// Moves by `delta`, in world space or along the object's own axes.
    void Translate(const Vec3& delta, bool selfSpace = true);
    /// Rotates by Euler angles in degrees, about the object's own axes or the world axes.
    void Rotate(const Vec3& eulerDegrees, bool selfSpace = true);

    /* CONVERSIONS */
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Rotates a direction (no scale).
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }
    /// Rotates and scales a vector (no translation).
    Vec3 TransformVector(const Vec3& local) const;
    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    Mat4 LocalMatrix() const;

  private:
    GameObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
