#pragma once
// Fades, disables and hides from the pointer a whole panel at once. Groups multiply down the hierarchy:
// an element's alpha is its colour's alpha times the alpha of every enabled group above it (its own
// object's included), up to and including the first group with ignoreParentGroups; it is interactable and
// catches the pointer only when every such group allows it.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<CanvasGroup>& type);
    /// The product of the alphas of the groups that apply to `go` (1 when none do).
    static float AlphaOf(const GameObject& go);
    /// False when a group that applies to `go` is not interactable.
    static bool InteractableAt(const GameObject& go);
    /// False when a group that applies to `go` does not block raycasts.
    static bool BlocksRaycastsAt(const GameObject& go);

    /* FIELDS */
    /// 0..1, multiplies the alpha of everything below.
    float alpha = 1;
    /// Buttons below take presses.
    bool interactable = true;
    /// Elements below catch the pointer; off lets presses through to what lies beneath.
    bool blocksRaycasts = true;
    /// Groups above this one no longer apply below it.
    bool ignoreParentGroups = false;
};

}  // namespace engine
