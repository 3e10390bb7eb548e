#pragma once
// Builds the desktop stand-ins' screens (advert overlays, the purchase dialog, the banner) out of interface
// elements: a full-screen canvas, panels, texts and buttons placed by anchors.

#include <string>

#include "engine/core/CoreFwd.h"
#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class DesktopUi {
  public:
    /// A root object with a canvas drawn over everything below `sortOrder`, kept across scene changes, and a
    /// full-screen backdrop of `backdrop` that catches the pointer (a clear backdrop still blocks presses).
    static engine::GameObject* MakeScreen(const std::string& name, int sortOrder,
                                          const engine::Color& backdrop);
    /// A child covering the part of `parent` from `anchorMin` to `anchorMax` (fractions of its rectangle).
    static engine::GameObject* MakeArea(engine::GameObject* parent, const std::string& name,
                                        const engine::Vec2& anchorMin, const engine::Vec2& anchorMax);
    /// A coloured panel over that part.
    static engine::Image* MakePanel(engine::GameObject* parent, const std::string& name,
                                    const engine::Vec2& anchorMin, const engine::Vec2& anchorMax,
                                    const engine::Color& color);
    /// A text over that part, centred.
    static engine::Text* MakeText(engine::GameObject* parent, const std::string& name,
                                  const std::string& text, int fontSize, const engine::Vec2& anchorMin,
                                  const engine::Vec2& anchorMax,
                                  const engine::Color& color = engine::Color::White());
    /// A button (a panel with a centred label) over that part.
    static engine::Button* MakeButton(engine::GameObject* parent, const std::string& name,
                                      const std::string& label, const engine::Vec2& anchorMin,
                                      const engine::Vec2& anchorMax, const engine::Color& color);
};

}  // namespace game
