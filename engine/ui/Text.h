#pragma once
// A text label of the interface: counters, captions, prices. Drawn by the renderer inside the element's
// rectangle with its alignment; wrapped at the rectangle's width when `wrap` is set, otherwise running past
// it. The font is the interface font (Font::Default(), or DefaultBold()) at `fontSize` canvas units, scaled
// with the canvas; measurements use the renderer's own layout, so they match what is drawn.

#include <string>

#include "engine/core/ReflectFwd.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Text>& type);
    /// Width in local units of the widest paragraph laid out without wrapping.
    float PreferredWidth() const;
    /// Height in local units of the text as laid out at the rectangle's current width (wrapped when `wrap`).
    float PreferredHeight() const;

    /* FIELDS */
    std::string text;
    /// Em height in canvas units.
    int fontSize = 14;
    TextAlign alignment = TextAlign::UpperLeft;
    bool bold = false;
    bool wrap = true;
};

}  // namespace engine
