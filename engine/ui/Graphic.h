#pragma once
// The base of everything the interface draws (Image, Text): a colour, whether it catches the pointer, and a
// tint that a Button applies on top of the colour without changing it.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Graphic>& type);
    void OnDisable() override;

    /* COLOUR */
    /// The colour as drawn before canvas groups: `color` times the tint, component by component.
    Color DrawColor() const;
    /// Multiplies the colour when drawn (a button's pressed or disabled look); white is none.
    void SetTint(const Color& tint) { tint_ = tint; }
    const Color& Tint() const { return tint_; }
    /// Sets the alpha of `color`, keeping its hue.
    void SetAlpha(float alpha) { color.a = alpha; }

    /// The element's RectTransform, or nullptr (the element then takes its parent's rectangle).
    RectTransform* rectTransform() const;

    /* FIELDS */
    Color color = Color::White();
    /// Catches the pointer: the topmost raycast target under a press receives it (see IPointerHandler.h).
    bool raycastTarget = true;

  private:
    Color tint_ = Color::White();
};

}  // namespace engine
