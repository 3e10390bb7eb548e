#pragma once
// Screen-space drawing commands: what the screen interface hands the renderer each frame. Coordinates are
// pixels of the window's drawable, origin at the top left, y down. The renderer draws the list in order
// (later commands on top) after the 3D scene; the null renderer ignores it.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A clip rectangle in pixels; commands outside it are cut off.
struct Rect2D {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Draw2DCommand {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    /// Quad: the four corners in order top-left, top-right, bottom-right, bottom-left (rotation allowed).
    /// Zero until set: a glm vector left to itself holds whatever the stack held, and the batcher drops a
    /// command with a corner that is not finite.
    Vec2 corners[4] = {Vec2(0), Vec2(0), Vec2(0), Vec2(0)};
    Color color = Color::White();
    /// Quad: texture resource path ("" = plain colour); uv of the corners in the same order.
    std::string texture;
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    /// Text: the string (UTF-8), laid out inside the box corners[0]..corners[2] with `align`, wrapped when
    /// `wrap` is set; `pixelSize` is the font's em height in pixels.
    std::string text;
    float pixelSize = 16;
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = false;
    bool bold = false;
    /// Optional clip.
    bool clipped = false;
    Rect2D clip;
};

/// One frame's list, rebuilt by the screen interface every frame.
class Draw2DList {
  public:
    void Clear() { commands_.clear(); }
    /// An axis-aligned quad.
    void Quad(const Rect2D& r, const Color& c, const std::string& texture = {}) {
        Draw2DCommand cmd;
        cmd.corners[0] = {r.x, r.y};
        cmd.corners[1] = {r.x + r.w, r.y};
        cmd.corners[2] = {r.x + r.w, r.y + r.h};
        cmd.corners[3] = {r.x, r.y + r.h};
        cmd.color = c;
        cmd.texture = texture;
        commands_.push_back(std::move(cmd));
    }
    void Add(Draw2DCommand cmd) { commands_.push_back(std::move(cmd)); }
    const std::vector<Draw2DCommand>& Commands() const { return commands_; }

  private:
    std::vector<Draw2DCommand> commands_;
};

}  // namespace engine
