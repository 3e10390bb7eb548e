/*
 * Shows a pretend advert and reports its two milestones, the end of the countdown and the closing.
 * Open fills in the fields and builds the screen, Update runs the time down, and FinishCountdown
 * and Close each raise their event at most once, guarded by `watched` and `closed_`. Closing does
 * not end the countdown, so a skip raises closedEvent alone, with false.
 */
#include "game/platform/desktop/DesktopAdOverlay.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/platform/desktop/DesktopUi.h"

namespace game {

namespace {
// Above every game screen, below the purchase dialog.
constexpr int OverlaySortOrder = 30000;
}  // namespace

DesktopAdOverlay* DesktopAdOverlay::Open(const std::string& tag, bool rewarded, double seconds) {
    engine::GameObject* root =
        DesktopUi::MakeScreen("DesktopAdOverlay", OverlaySortOrder, {0.05f, 0.05f, 0.08f, 0.96f});
    if (root == nullptr) return nullptr;
    auto* overlay = root->AddComponent<DesktopAdOverlay>();
    overlay->tag = tag;
    overlay->rewardedAdvert = rewarded;
    // Negative lengths become zero, and the countdown then ends on the first Update.
    overlay->secondsLeft = static_cast<float>(seconds > 0 ? seconds : 0);
    // Comes after the fields are set, because the screen's texts are made from them.
    overlay->BuildScreen();
    return overlay;
}

void DesktopAdOverlay::BuildScreen() {
    engine::GameObject* root = &gameObject();
    const std::string kind = rewardedAdvert ? "Rewarded advert" : "Advert";
    DesktopUi::MakeText(root, "Title", kind, 56, {0.05f, 0.62f}, {0.95f, 0.75f});
    DesktopUi::MakeText(root, "Placement", tag.empty() ? std::string("(no placement)") : tag, 36,
                        {0.05f, 0.54f}, {0.95f, 0.62f}, {0.7f, 0.75f, 0.85f, 1});
    countdownText_ = DesktopUi::MakeText(root, "Countdown", "", 44, {0.05f, 0.42f}, {0.95f, 0.52f});
    engine::Button* close =
        DesktopUi::MakeButton(root, "Close", "", {0.3f, 0.2f}, {0.7f, 0.28f}, {0.25f, 0.28f, 0.35f, 1});
    if (close != nullptr) {
        close->onClick.Connect(this, [this] { Close(); });
        if (engine::GameObject* label = close->gameObject().FindChild("Label")) {
            closeLabel_ = label->GetComponent<engine::Text>();
        }
    }
    ShowCountdown();
}

void DesktopAdOverlay::ShowCountdown() {
    if (engine::Text* text = countdownText_.Get()) {
        // Rounds up, so 4.2 seconds left reads "5 s" and zero is not shown while time remains.
        text->text = watched ? (rewardedAdvert ? "Reward earned" : "")
                             : std::to_string(static_cast<int>(std::ceil(secondsLeft))) + " s";
    }
    // Only a rewarded advert still counting down says "Skip"; a plain one can be closed from the
    // start without losing anything.
    if (engine::Text* label = closeLabel_.Get()) label->text = watched || !rewardedAdvert ? "Close" : "Skip";
}

void DesktopAdOverlay::Update() {
    if (closed_ || watched) return;
    engine::Runtime* rt = engine::Runtime::Current();
    // Unscaled time keeps the countdown moving when the game's time scale is zero.
    if (rt != nullptr) secondsLeft -= rt->clock().UnscaledDeltaTime();
    if (secondsLeft <= 0) {
        FinishCountdown();
        return;
    }
    ShowCountdown();
}

void DesktopAdOverlay::FinishCountdown() {
    if (closed_ || watched) return;
    secondsLeft = 0;
    watched = true;
    ShowCountdown();
    // Raised after the state and texts are up to date, since a listener may close the overlay from
    // here.
    countdownEnded.Raise(tag);
}

void DesktopAdOverlay::Close() {
    if (closed_) return;
    // Set before the event, so a listener that calls Close again does nothing.
    closed_ = true;
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&gameObject());
    // Last: a listener may open the next advert at once.
    closedEvent.Raise(tag, watched);
}

void DesktopAdOverlay::Reflect(engine::TypeBuilder<DesktopAdOverlay>& type) {
    type.Field("tag", &DesktopAdOverlay::tag)
        .Field("rewardedAdvert", &DesktopAdOverlay::rewardedAdvert)
        .Field("secondsLeft", &DesktopAdOverlay::secondsLeft)
        .Field("watched", &DesktopAdOverlay::watched);
}

}  // namespace game
