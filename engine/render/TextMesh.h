#pragma once
// World-space text at its object: laid out in the object's XY plane (x right, y up) and read from its -z
// side, as a camera looking along +z sees it; optionally turned to face the main camera each frame.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderFwd.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class TextMesh : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<TextMesh>& type);
    void OnEnable() override;
    void OnDisable() override;

    /// One glyph in local space (units, y up) with its atlas box in atlas pixels.
    struct LocalGlyph {
        Vec2 p0, p1;
        Vec2 uv0, uv1;
    };

    /// The glyphs of the current text, laid out again when a field (or the font atlas) has changed.
    const std::vector<LocalGlyph>& Glyphs();
    /// The box around the glyphs in local space.
    Bounds LocalBounds();
    /// The font the text is drawn with (bold or regular).
    const Font& GetFont() const;

    /// UTF-8 text; '\n' breaks lines.
    std::string text;
    /// Height of one em in world units (before the object's scale).
    float characterSize = 0.5f;
    Color color = Color::White();
    /// Which point of the text block sits on the object's origin.
    TextAlign anchor = TextAlign::MiddleCenter;
    /// How lines of different widths line up.
    TextAlignment alignment = TextAlignment::Center;
    /// Turn to face the main camera (keeping the object's position and scale).
    bool faceCamera = false;
    bool bold = false;

  private:
    friend class RenderSystem;
    int renderSlot_ = -1;
    std::vector<LocalGlyph> glyphs_;
    Bounds bounds_;
    // What glyphs_ was laid out from.
    std::string builtText_;
    float builtSize_ = -1;
    TextAlign builtAnchor_ = TextAlign::MiddleCenter;
    TextAlignment builtAlignment_ = TextAlignment::Center;
    bool builtBold_ = false;
    uint64_t builtGeneration_ = 0;
};

}  // namespace engine
