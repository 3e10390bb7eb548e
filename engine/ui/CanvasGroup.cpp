/*
 * Answers per-object questions about canvas groups by walking from the object to its root on each
 * call. Nothing is cached, so a changed field or parent shows at the next query. The queries share
 * one walk and differ in what they combine and when they stop.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {

namespace {

// Visits the groups that apply to `go`, nearest first; stops when `fn` returns false.
template <typename F>
void ForEachGroup(const GameObject& go, F&& fn) {
    // Asked every frame by every button: no lists.
    for (const GameObject* g = &go; g; g = g->Parent()) {
        for (const auto& c : g->Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->IsActiveAndEnabled()) continue;
            // The group's own value is taken before ignoreParentGroups ends the walk, so the group
            // that cuts off its parents still counts itself.
            if (!fn(*group) || group->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& go) {
    float alpha = 1;
    ForEachGroup(go, [&](const CanvasGroup& group) {
        // A NaN or infinite alpha counts as 1 and leaves the product alone; 0.5 under 0.5 gives
        // 0.25.
        alpha *= std::isfinite(group.alpha) ? math::Clamp01(group.alpha) : 1.0f;
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& go) {
    bool ok = true;
    // The assignment doubles as the return value, so the first false ends the walk.
    ForEachGroup(go, [&](const CanvasGroup& group) { return ok = group.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& group) { return ok = group.blocksRaycasts; });
    return ok;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
