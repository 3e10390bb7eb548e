#include "engine/ui/Text.h"

#include "engine/core/Reflect.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Advances scale linearly with the em size, so laying out at fontSize measures in local units and breaks
// lines where the renderer will at any canvas scale.
TextLayout Measure(const Text& t, float width, bool wrap) {
    const Font& font = t.bold ? Font::DefaultBold() : Font::Default();
    return TextLayout::Build(font, t.text, Rect2D{0, 0, width, 0}, static_cast<float>(t.fontSize),
                             TextAlign::UpperLeft, wrap);
}

}  // namespace

float Text::PreferredWidth() const {
    return Measure(*this, 0, false).size.x;
}

float Text::PreferredHeight() const {
    const auto space = RectTransform::SpaceOf(gameObject());
    const float width = space ? space->rect.width : 0.0f;
    return Measure(*this, width, wrap && width > 0).size.y;
}

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap);
}

}  // namespace engine
