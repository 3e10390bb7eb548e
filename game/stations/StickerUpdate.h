#pragma once
// The sticker building's sign: the icon of the next sticker in line, filling upward as its pieces are
// collected, and the pieces collected over the pieces needed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class StickerControl;

class StickerUpdate : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<StickerUpdate>& type);
    /// Follows the collection's refreshes and refreshes once half a second later.
    void Start() override;

    /// Refreshes the sign: icon, mask, pieces text and the icon's height (fullHeight x progress).
    void LoadData();

    /// Seconds after the start before the first refresh.
    static constexpr float FirstRefreshDelay = 0.5f;

    /* FIELDS */
    engine::Ref<engine::TextMesh> mMoneyText;
    engine::Ref<engine::SpriteRenderer> mIconSprite;
    engine::Ref<engine::SpriteRenderer> mIconMaskSprite;
    engine::Ref<StickerControl> stickerControl;
    /// The icon's height at full progress.
    float fullHeight = 1.67f;
};

}  // namespace game
