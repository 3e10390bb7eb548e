#pragma once
// A group of objects that a virtual camera can follow or look at as one: its object sits at the members'
// weighted centre, and its bounding radius tells a following camera how far back to stand to frame them all.

#include <vector>

#include "engine/camera/CameraTypes.h"
#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace engine {

class TargetGroup : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<TargetGroup>& type);
    void LateUpdate() override { UpdateTransform(); }

    /* MEMBERS */
    /// Adds `target` (or updates its weight and radius when it is already a member); none is ignored.
    void AddMember(GameObject* target, float weight = 1, float radius = 1);
    /// Removes `target`; false when it was not a member.
    bool RemoveMember(const GameObject* target);
    /// Index of `target` in `targets`, or -1.
    int FindMember(const GameObject* target) const;
    /// True when no member counts (no live object with a weight above 0).
    bool IsEmpty() const;

    /* FRAMING (world units) */
    /// The members' centre weighted by their weights; the object's own position when the group is empty.
    Vec3 Center() const;
    /// Radius of the sphere around Center() that holds every counting member's own sphere; 0 when empty.
    float BoundingRadius() const;
    /// Moves the object to Center() (done every frame; followers call it first to see this frame's centre).
    void UpdateTransform();

    /* FIELDS */
    /// The members, in the order they were added.
    std::vector<CameraTarget> targets;
};

}  // namespace engine
