/*
 * Treats a list of weighted objects as one camera target. Weight decides in one place which
 * members count, and the emptiness test, the centre and the bounding radius go through it, so they
 * agree on who is in the group. UpdateTransform writes the centre to the group's own transform,
 * where a following camera reads it.
 */
#include "engine/camera/TargetGroup.h"
#include "engine/core/Reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The member's weight when it counts, else 0.
float Weight(const CameraTarget& m) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // weights.
    if (!(m.weight > 0) || !std::isfinite(m.weight)) return 0;
    const GameObject* go = m.target.GetAlive();
    return (go != nullptr && go->ActiveInHierarchy()) ? m.weight : 0;
}

float Radius(const CameraTarget& m) {
    return (m.radius > 0 && std::isfinite(m.radius)) ? m.radius : 0;
}

}  // namespace

void TargetGroup::AddMember(GameObject* target, float weight, float radius) {
    if (target == nullptr) return;
    const int i = FindMember(target);
    if (i >= 0) {
        targets[static_cast<size_t>(i)].weight = weight;
        targets[static_cast<size_t>(i)].radius = radius;
        return;
    }
    targets.push_back({Ref<GameObject>(target), weight, radius});
}

bool TargetGroup::RemoveMember(const GameObject* target) {
    const int i = FindMember(target);
    if (i < 0) return false;
    targets.erase(targets.begin() + i);
    return true;
}

int TargetGroup::FindMember(const GameObject* target) const {
    if (target == nullptr) return -1;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].target.Get() == target) return static_cast<int>(i);
    }
    return -1;
}

bool TargetGroup::IsEmpty() const {
    return std::none_of(targets.begin(), targets.end(), [](const CameraTarget& m) { return Weight(m) > 0; });
}

Vec3 TargetGroup::Center() const {
    Vec3 sum(0, 0, 0);
    float total = 0;
    for (const CameraTarget& m : targets) {
        const float w = Weight(m);
        if (w <= 0) continue;
        // Get() needs no null check here, because a weight above 0 already means GetAlive() found
        // the object.
        sum += m.target.Get()->transform().Position() * w;
        total += w;
    }
    // Finite weights can still add up to infinity, hence the second test. With weights 1 and 3 at
    // x = 0 and x = 8, the centre is 24 / 4 = 6.
    if (total <= 0 || !std::isfinite(total)) return transform().Position();
    return sum / total;
}

float TargetGroup::BoundingRadius() const {
    const Vec3 c = Center();
    float r = 0;
    for (const CameraTarget& m : targets) {
        if (Weight(m) <= 0) continue;
        // The farthest edge decides, not the farthest centre: for those two members with radius 1
        // it is max(6 + 1, 2 + 1) = 7.
        r = std::max(r, glm::length(m.target.Get()->transform().Position() - c) + Radius(m));
    }
    return std::isfinite(r) ? r : 0;
}

void TargetGroup::UpdateTransform() {
    if (IsEmpty()) return;
    const Vec3 c = Center();
    // A member at a non-finite position would spoil the centre; the object then keeps its last
    // place.
    if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) transform().SetPosition(c);
}

void TargetGroup::Reflect(TypeBuilder<TargetGroup>& type) {
    type.Field("targets", &TargetGroup::targets);
}

}  // namespace engine
