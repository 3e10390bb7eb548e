/*
 * Keeps the two counter texts in step with the balances held by GameManager. Awake connects to its
 * events, Start fills in both texts, and from then on each change event either sets the number or
 * starts a count-up tween. The tweens write through SetCoinText and SetDiamondText, which also
 * record the number on display, and the next change starts from that number. Taps on the add-coin
 * button take a separate path that ends in GameManager too.
 */
#include "game/currency/GoldUI.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenFacade.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"

namespace game {

void GoldUI::Awake() {
    GameManager* gm = GameManager::Instance();
    if (gm != nullptr) {
        // The handlers capture this, so their connections are kept in a member of the same
        // component.
        connections_ += gm->OnCoinChange.Connect([this](bool isSmooth) { OnCoinChange(isSmooth); });
        connections_ += gm->OnCoinNotEnough.Connect([this] { OnCoinNotEnough(); });
        connections_ += gm->OnDiamondChange.Connect([this](bool isSmooth) { OnDiamondChange(isSmooth); });
    }
    if (engine::Button* button = mAddCoinButton.Get()) {
        connections_ += button->onClick.Connect([this] { TestAddCoin(); });
    }
    // The else branch also covers a missing manager, so the box is hidden whenever there is no
    // balance to ask about.
    if (gm != nullptr && gm->IsNeedShowDiamond()) {
        ShowDiamondBox();
        SetDiamondText(gm->GetCurrentDiamond());
    } else if (engine::GameObject* box = mDiamondRootGo.Get()) {
        box->SetActive(false);
    }
}

void GoldUI::Start() {
    if (GameManager* gm = GameManager::Instance()) {
        SetCoinText(gm->GetCurrentCoin());
        SetDiamondText(gm->GetCurrentDiamond());
    }
}

void GoldUI::SetCoinText(int coin) {
    // Recorded even when there is no text object, and on every step of a count-up, so it holds the
    // number last shown and not the target.
    curTextNum = coin;
    if (engine::Text* text = mCoinNumText.Get()) text->text = GameManager::GetShowCoin(coin);
}

void GoldUI::SetDiamondText(int diamond) {
    curDiamondNum = diamond;
    if (engine::Text* text = mDiamondNumText.Get()) text->text = std::to_string(diamond);
}

void GoldUI::ShowDiamondBox() {
    isDiamondShow = true;
    if (engine::GameObject* box = mDiamondRootGo.Get()) box->SetActive(true);
}

void GoldUI::OnCoinChange(bool isSmooth) {
    GameManager* gm = GameManager::Instance();
    if (gm == nullptr) return;
    // This is the number on display, not the previous balance. If a count from 100 to 200 has
    // reached 150 when the balance becomes 300, the new count runs from 150 to 300 without a jump.
    const int before = curTextNum;
    const int now = gm->GetCurrentCoin();
    // Each counter stops only its own count-up: a running one left alone would overwrite the new number, and
    // one stopped by the other counter would leave its text short of the balance.
    coinCount_.Kill();
    // The comparison is also with the displayed number: a balance that drops from 200 to 180 while
    // 150 is showing still counts up, from 150 to 180.
    if (now < before || !isSmooth) {
        SetCoinText(now);
        return;
    }
    coinCount_ = engine::tween::Count(this, before, now, CountUpSeconds, [this](int v) { SetCoinText(v); })
                     .SetEase(engine::Ease::Linear)
                     .SetId(SmoothAddId);
}

void GoldUI::OnDiamondChange(bool isSmooth) {
    GameManager* gm = GameManager::Instance();
    if (gm == nullptr) return;
    // Comes before the comparison, so any diamond change reveals the box, even a decrease or one
    // that is not smooth.
    ShowDiamondBox();
    const int before = curDiamondNum;
    const int now = gm->GetCurrentDiamond();
    diamondCount_.Kill();
    if (now < before || !isSmooth) {
        SetDiamondText(now);
        return;
    }
    // Both counters put the same id on their tweens, so stopping by id would hit both; the stored
    // handle stops just this one.
    diamondCount_ =
        engine::tween::Count(this, before, now, CountUpSeconds, [this](int v) { SetDiamondText(v); })
            .SetEase(engine::Ease::Linear)
            .SetId(SmoothAddId);
}

void GoldUI::OnCoinNotEnough() {
    // A refusal during a shake is ignored, so repeated ones neither restart the shake nor pile up
    // offsets.
    if (shake_.IsActive()) return;
    engine::RectTransform* box = mRootRectT.Get();
    if (box == nullptr) return;
    // The box's own position is an offset on top of its anchored position: shaking it shakes the box.
    shake_ = engine::tween::ShakePosition(&box->gameObject(), 0.2f, engine::Vec3(5, 5, 0), 1, 0, true)
                 .SetId(CoinShakeId);
}

void GoldUI::TestAddCoin() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return;
    const float now = static_cast<float>(rt->clock().RealtimeSinceStartup());
    if (now - lastClickTime < QuickTapSeconds) {
        ++clickTime;
    } else {
        // The tap that opens a series leaves the count at 0, so the count reaches 10 on the
        // eleventh tap. The very first tap always lands here, because lastClickTime starts far in
        // the past.
        clickTime = 0;
    }
    lastClickTime = now;
    if (clickTime < 10) return;
    // The tap time is kept, so a series that goes on quickly needs only ten more taps to fire
    // again.
    clickTime = 0;
    if (GameManager* gm = GameManager::Instance()) {
        gm->AddCoin(TopUpCoins, true);
        gm->AddDiamond(TopUpDiamonds, true);
    }
    GameData::ReportAnalyticsCustom("DebugAddCoin", {{"num", int64_t{TopUpCoins}}});
}

void GoldUI::Reflect(engine::TypeBuilder<GoldUI>& type) {
    // The tween handles and the connections are left out: they exist only while the component runs
    // and are made again by its events.
    type.Field("mRootRectT", &GoldUI::mRootRectT)
        .Field("mCoinNumText", &GoldUI::mCoinNumText)
        .Field("mIconTrans", &GoldUI::mIconTrans)
        .Field("mDiamondRootGo", &GoldUI::mDiamondRootGo)
        .Field("mDiamondNumText", &GoldUI::mDiamondNumText)
        .Field("mDiamondIconTrans", &GoldUI::mDiamondIconTrans)
        .Field("mAddCoinButton", &GoldUI::mAddCoinButton)
        .Field("curTextNum", &GoldUI::curTextNum)
        .Field("curDiamondNum", &GoldUI::curDiamondNum)
        .Field("isDiamondShow", &GoldUI::isDiamondShow)
        .Field("clickTime", &GoldUI::clickTime)
        .Field("lastClickTime", &GoldUI::lastClickTime);
}

}  // namespace game
