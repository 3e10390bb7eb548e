#pragma once
// A pressable element: tints its target graphic while pressed or disabled and raises onClick when a press
// is released over it. Game code listens to onPressed / onReleased for press and "on release" sounds.
// A button that is not interactable (its flag, or a canvas group above) still takes the pointer, so what
// lies beneath is not clicked through it, but raises nothing.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ReflectFwd.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiFwd.h"

namespace engine {

class Button : public Component, public IPointerHandler {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Button>& type);
    static constexpr Color DefaultPressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    static constexpr Color DefaultDisabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    void LateUpdate() override;
    void OnDisable() override;

    /* POINTER */
    uint32_t HandledPointerEvents() const override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;

    /* STATE */
    /// The flag and every canvas group above allow presses, and the button is active and enabled.
    bool IsInteractable() const;
    /// Held down by the pointer since an interactable press.
    bool IsPressed() const { return pressed_; }
    /// The graphic that shows the state: targetGraphic, or the first Graphic on this object.
    Graphic* TargetGraphic() const;
    /// Puts the tint of the current state on the target graphic (LateUpdate does it every frame).
    void ApplyTint();

    /* EVENTS (owned by the button: they die with it) */
    /// A press was released over the button.
    Event<> onClick;
    /// An interactable press went down on the button.
    Event<> onPressed;
    /// That press ended, over the button or not (after onReleased comes onClick when it was a click).
    Event<> onReleased;

    /* FIELDS */
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor = DefaultPressedColor;
    Color disabledColor = DefaultDisabledColor;

  private:
    bool pressed_ = false;
};

}  // namespace engine
