#pragma once
// Draws the floating texts of the scene (one player per scene): world texts that face the camera, rise along
// world up and fade, each channel in its own colour and size. Text objects are its children and are reused.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace game {

/// How the texts of one channel look and move.
struct FloatingTextStyle {
    int channel = 0;
    engine::Color color = engine::Color::White();
    /// Letter height in world units.
    float size = 1.0f;
    /// Units the text rises while it shows.
    float rise = 2.5f;
    /// Seconds from appearing to gone.
    float duration = 1.0f;
    bool bold = true;
    /// Largest sideways (world x and z) offset drawn for each text, so that texts shown at one point in quick
    /// succession (a payment's ticks) fan out instead of writing over each other.
    float spread = 0.0f;
    bool operator==(const FloatingTextStyle&) const = default;
};

}  // namespace game

namespace engine {
/// Written as {"channel": 0, "color": [r, g, b, a], "size": 1, "rise": 2.5, "duration": 1, "bold": true,
/// "spread": 0}
/// (every key but "channel" optional).
template <>
struct FieldTraits<game::FloatingTextStyle> {
    static constexpr FieldKind kind = FieldKind::Other;
    static FieldJson ToJson(const game::FloatingTextStyle& s);
    static bool FromJson(const FieldJson& j, game::FloatingTextStyle& s, const RefResolver*);
    static std::string ToText(const game::FloatingTextStyle& s);
    static bool FromText(std::string_view text, game::FloatingTextStyle& s);
};
template <>
struct FieldOpsFor<game::FloatingTextStyle> {
    static const FieldOps& Get();
};
}  // namespace engine

namespace game {

class FloatingTextPlayer : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<FloatingTextPlayer>& type);
    /* PLAYING */
    /// Shows `text` at `worldPosition` in the style of `channel` (an unknown channel uses the first style,
    /// and is logged once). When maxTexts are showing, the oldest makes way.
    void Play(const std::string& text, const engine::Vec3& worldPosition, int channel);
    /// The style of `channel`; the first style for an unknown one, a plain white one when there are none.
    const FloatingTextStyle& StyleOf(int channel) const;
    /// Texts showing now.
    size_t ShowingCount() const;

    /* FIELDS */
    std::vector<FloatingTextStyle> styles;
    /// Most texts showing at once (at least 1).
    int maxTexts = 24;

  private:
    engine::GameObject* TakeText();

    // Every text object made, oldest use first.
    std::deque<engine::Ref<engine::GameObject>> texts_;
    std::vector<int> unknownLogged_;
};

}  // namespace game
