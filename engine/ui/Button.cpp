/*
 * Turns pointer events into a pressed state, a tint and game events. Down sets pressed_ and up
 * clears it, while click relies on neither. Whether a press or click counts is worked out afresh
 * each time from the flag, the component's own state and the canvas groups above.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::LateUpdate() {
    // Picks up changes no pointer event reports, such as interactable being switched off
    // mid-press.
    ApplyTint();
}

void Button::OnDisable() {
    pressed_ = false;
    if (Graphic* g = TargetGraphic()) g->SetTint(Color::White());
}

uint32_t Button::HandledPointerEvents() const {
    return PointerMask(PointerEventType::Down) | PointerMask(PointerEventType::Up) |
           PointerMask(PointerEventType::Click);
}

void Button::OnPointerDown(PointerEvent& /*event*/) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
    onPressed.Raise();
}

void Button::OnPointerUp(PointerEvent& /*event*/) {
    // Tests pressed_ rather than IsInteractable(), so a press that began still gets its onReleased
    // if interactable is switched off meanwhile.
    if (!pressed_) return;
    pressed_ = false;
    ApplyTint();
    onReleased.Raise();
}

void Button::OnPointerClick(PointerEvent& /*event*/) {
    if (!IsInteractable()) return;
    onClick.Raise();
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (g == nullptr) return;
    if (!IsInteractable()) {
        g->SetTint(disabledColor);
    } else {
        g->SetTint(pressed_ ? pressedColor : normalColor);
    }
}

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor);
}

}  // namespace engine
