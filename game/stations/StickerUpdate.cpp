/*
 * Keeps a sign in step with the sticker collection by pulling its values on demand. Start finds
 * the collection, subscribes to its refresh event and schedules one first refresh; both routes end
 * in LoadData, which keeps no state of its own between calls. Without a collection nothing is
 * subscribed or scheduled, and the sign stays as the scene has it.
 */
#include "game/stations/StickerUpdate.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/core/TansyUtils.h"
#include "game/stickers/StickerControl.h"

namespace game {

void StickerUpdate::Start() {
    if (!stickerControl) {
        if (engine::Runtime* rt = engine::Runtime::Current())
            stickerControl = rt->FindObjectOfType<StickerControl>(true);
    }
    StickerControl* control = stickerControl.Get();
    if (control == nullptr) {
        engine::Log::Error("StickerUpdate on " + Name() + ": no StickerControl in the scene");
        return;
    }
    control->OnStickerDataRefresh.Connect(this, [this] { LoadData(); });
    const engine::Ref<StickerUpdate> self(this);
    TansyUtils::DelayAction(
        [self] {
            // The delayed call holds a Ref and checks it, so a sign that is gone by then is not
            // touched.
            if (StickerUpdate* sign = self.Get()) sign->LoadData();
        },
        FirstRefreshDelay, this);
}

void StickerUpdate::LoadData() {
    StickerControl* control = stickerControl.Get();
    if (control == nullptr) return;
    const std::string next = control->GetNextStickerName();
    // With the chain complete there is no next icon; the last one stays, full.
    const std::string icon = next.empty() ? std::string() : StickerControl::GetIconPath(next);
    const float progress = control->GetProgress();
    if (engine::SpriteRenderer* sprite = mIconSprite.Get()) {
        if (!icon.empty()) sprite->sprite = icon;
        // The drawn height is fullHeight x progress, cut from the bottom up so the icon fills upward
        // without being squashed.
        sprite->size = {sprite->size.x, fullHeight};
        sprite->fillMethod = engine::FillMethod::Vertical;
        sprite->fillOrigin = 0;
        // With 30 of 120 pieces progress is 0.25, so at a fullHeight of 1.67 the lowest 0.4175 of
        // the icon is drawn.
        sprite->fillAmount = progress;
    }
    // The mask gets the same icon but keeps its own size and fill, so only the main icon follows
    // the progress.
    if (engine::SpriteRenderer* mask = mIconMaskSprite.Get()) {
        if (!icon.empty()) mask->sprite = icon;
    }
    // Becomes empty when the chain is complete, while the icon stays.
    if (engine::TextMesh* text = mMoneyText.Get()) text->text = control->GetNextStickerPieceNumber();
}

void StickerUpdate::Reflect(engine::TypeBuilder<StickerUpdate>& type) {
    type.Field("mMoneyText", &StickerUpdate::mMoneyText)
        .Field("mIconSprite", &StickerUpdate::mIconSprite)
        .Field("mIconMaskSprite", &StickerUpdate::mIconMaskSprite)
        .Field("stickerControl", &StickerUpdate::stickerControl)
        .Field("fullHeight", &StickerUpdate::fullHeight);
}

}  // namespace game
