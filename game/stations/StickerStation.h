#pragma once
// The sticker a sticker workstation applies next: a random sticker the player owns, its icon shown on the
// station, so the sticker shown while a car is worked on is the one the car gets.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

class StickerControl;

class StickerStation : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<StickerStation>& type);
    /// Finds the scene's sticker collection.
    void Awake() override;
    /// Loads the first sticker.
    void Start() override;

    /// Draws the next sticker among the owned ones and shows its icon.
    void LoadSticker();
    const std::string& GetStickerName() const { return stickerName; }

    /* FIELDS */
    engine::Ref<StickerControl> stickerController;
    /// The icon on the station.
    engine::Ref<engine::SpriteRenderer> sprite;
    std::string stickerName;

  private:
    StickerControl* Control();
};

}  // namespace game
