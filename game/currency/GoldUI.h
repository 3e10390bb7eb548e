#pragma once
// The coin and diamond counter at the top of the screen: follows the balances, counts up smoothly when money
// is earned, jumps when it is spent, and shakes when a payment finds the balance short. The diamond box stays
// hidden until the player first has diamonds. Eleven quick taps on the counter are the developer top-up.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class GoldUI : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<GoldUI>& type);
    /// Follows the economy manager's coin, not-enough and diamond events; shows the diamond box only when
    /// diamonds are to be shown; listens to taps on mAddCoinButton.
    void Awake() override;
    /// Both texts from the current balances.
    void Start() override;

    /* TEXTS */
    /// Shows `coin` with group separators ("1,234,567").
    void SetCoinText(int coin);
    /// Shows `diamond` as a plain number.
    void SetDiamondText(int diamond);

    /* BALANCE EVENTS */
    /// Counts up to the coin balance in 1 s when it grew and the change is smooth, else shows it at once.
    void OnCoinChange(bool isSmooth);
    /// Shows the diamond box (for good), then as OnCoinChange for diamonds.
    void OnDiamondChange(bool isSmooth);
    /// Shakes the counter box, unless it is shaking already.
    void OnCoinNotEnough();

    /* DEVELOPER TOP-UP */
    /// One tap: within QuickTapSeconds of the last one it counts, else the count starts again; the eleventh
    /// quick tap in a row adds TopUpCoins and TopUpDiamonds and reports "DebugAddCoin".
    void TestAddCoin();

    static constexpr const char* SmoothAddId = "smoothAdd";
    static constexpr const char* CoinShakeId = "CoinShake";
    static constexpr float CountUpSeconds = 1.0f;
    static constexpr float QuickTapSeconds = 0.5f;
    static constexpr int TopUpCoins = 10000000;
    static constexpr int TopUpDiamonds = 10000;

    /* FIELDS */
    engine::Ref<engine::RectTransform> mRootRectT;
    engine::Ref<engine::Text> mCoinNumText;
    engine::Ref<engine::RectTransform> mIconTrans;
    engine::Ref<engine::GameObject> mDiamondRootGo;
    engine::Ref<engine::Text> mDiamondNumText;
    engine::Ref<engine::RectTransform> mDiamondIconTrans;
    /// The control whose taps are the developer top-up.
    engine::Ref<engine::Button> mAddCoinButton;
    int curTextNum = 0;
    int curDiamondNum = 0;
    bool isDiamondShow = false;
    int clickTime = 0;
    /// Real time of the last tap; far in the past until the first.
    float lastClickTime = -1000.0f;

  private:
    void ShowDiamondBox();

    engine::ConnectionSet connections_;
    engine::Tween coinCount_;
    engine::Tween diamondCount_;
    engine::Tween shake_;
};

}  // namespace game
