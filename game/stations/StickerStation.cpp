/*
 * Picks a random owned sticker for a station and shows its icon. The collection is looked up on
 * waking and the first draw follows at start; each later call to LoadSticker replaces the name and
 * the icon together.
 */
#include "game/stations/StickerStation.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "game/stickers/StickerControl.h"

namespace game {

void StickerStation::Awake() {
    Control();
}

void StickerStation::Start() {
    LoadSticker();
}

StickerControl* StickerStation::Control() {
    // A failed lookup is not remembered, so the next call searches again.
    if (StickerControl* c = stickerController.Get()) return c;
    if (engine::Runtime* rt = engine::Runtime::Current())
        stickerController = rt->FindObjectOfType<StickerControl>(true);
    return stickerController.Get();
}

void StickerStation::LoadSticker() {
    StickerControl* control = Control();
    if (control == nullptr) {
        engine::Log::Error("StickerStation on " + Name() + ": no StickerControl in the scene");
        return;
    }
    stickerName = control->GetRandomSticker();
    if (engine::SpriteRenderer* icon = sprite.Get()) {
        // An empty name means nothing is owned; the icon object is then hidden, as the path would
        // be a bare prefix.
        icon->sprite = stickerName.empty() ? std::string() : StickerControl::GetIconPath(stickerName);
        icon->gameObject().SetActive(!stickerName.empty());
    }
}

void StickerStation::Reflect(engine::TypeBuilder<StickerStation>& type) {
    type.Field("stickerController", &StickerStation::stickerController)
        .Field("sprite", &StickerStation::sprite)
        .Field("stickerName", &StickerStation::stickerName);
}

}  // namespace game
