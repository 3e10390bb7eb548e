/*
 * Combines an element's own colour with a runtime tint that is not among the reflected fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::OnDisable() {
    // Without this reset, a graphic disabled while tinted would come back still tinted.
    tint_ = Color::White();
}

Color Graphic::DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Abstract().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
