#pragma once
// The player's money and play bookkeeping: coins and diamonds, the runner's stage level, play time, play days
// and launches per day, removed adverts and the one-time coin reward of the money purchase. Also the two
// keys of the site: F5 reloads the game scene (with the developer overlay up, never under an advert or a
// purchase dialog), the back key (Escape) closes the game.
//
// Balances are loaded from the preference store on first use and written through on every change. Coins and
// diamonds still flying to the counter from a pickup are already stored: the stored balance is the one shown
// plus what is on its way.

#include <cstdint>
#include <string>

#include "engine/core/ReflectFwd.h"
#include "game/core/EventDelegates.h"
#include "game/core/Singleton.h"

namespace game {

class GameManager : public Singleton<GameManager> {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<GameManager>& type);
    /// Counts this launch and its day, and hands a new player the 100-coin gift.
    void Awake() override;
    /// The reload and back keys; play time, one second at most per frame.
    void Update() override;

    /* COINS */

    int GetCurrentCoin();
    /// Adds coins (a negative amount takes them away, never below 0); stores; raises OnCoinChange(isSmooth).
    void AddCoin(int addCoin, bool isSmooth);
    /// AddCoin(addCoin, true) after `delayTime` seconds of game time (when the flying money arrives). The
    /// stored balance ("coin") counts the coins at once, so the caller's own record and the credit are
    /// committed together; GetCurrentCoin() and OnCoinChange follow when they arrive.
    void AddCoinDelaySmooth(int addCoin, float delayTime);
    /// Spends coins: false, with nothing changed or raised, when the balance is short (the buyer raises
    /// OnCoinNotEnough) or the amount is negative. Else fires the task event CostMoney, stores and raises
    /// OnCoinChange(false).
    bool UseCoin(int useCoin);
    /// Raises OnCoinChange(isSmooth) without a change.
    void RefreshCoin(bool isSmooth);
    /// The balance with group separators ("12,345").
    std::string GetShowCurrentCoin();
    /// `coin` with group separators ("12,345", "-1,000").
    static std::string GetShowCoin(int64_t coin);

    /* DIAMONDS */

    int GetCurrentDiamond();
    /// As AddCoin; the first diamonds ever also make the diamond counter show.
    void AddDiamond(int addDiamond, bool isSmooth);
    /// As AddCoinDelaySmooth: stored at once, in the balance after `delayTime`.
    void AddDiamondDelaySmooth(int addDiamond, float delayTime);
    /// As UseCoin, without a task event.
    bool UseDiamond(int useDiamond);
    void RefreshDiamond(bool isSmooth);
    /// True once the player has ever received diamonds.
    bool IsNeedShowDiamond();

    /* RUNNER STAGE */

    int GetCurrentStageLevel();
    void AddStageLevel();

    /* PLAY STATISTICS */

    /// Total play seconds.
    int GetGamePlayTime() const { return playTime; }
    /// Play seconds since this launch.
    int GetThisSessionTime() const { return thisSessionTime; }
    /// Distinct calendar days with a launch.
    int GetGamePlayDay() const { return playDay; }
    /// Local date-time ticks (100 ns) of the last counted play second.
    int64_t GetLastPlayTime() const { return lastPlayTime; }
    /// Launches today, this one included.
    int GetTodayPlayCount() const { return totalPlayCount; }

    /* ADVERTS AND PURCHASES */

    /// True when adverts were removed here or the publisher's service says so.
    bool IsRemoveAds();
    /// Removes adverts for good; raises OnRemoveAdEvent and hides the banner.
    void RemoveAds();
    /// Shop buttons are always shown.
    bool CanIap() const { return true; }
    /// Asks the purchase manager to buy the no-adverts product (OnBuyProductRequest).
    void BuyNoAdsIap();
    /// Asks the publisher's service to restore purchases.
    void RestoreIap();
    /// The purchase manager's entitlements changed: pays the money purchase once per install, or takes over a
    /// no-adverts purchase.
    void OnIapStatusChanged(bool isBuyMoney, bool isBuyTruck, bool isBuyRemoveAds);

    static constexpr const char* NoAdsProductId = "com.kavro.gearhollow.noads";
    /// Coins every new player starts with.
    static constexpr int FirstRunCoins = 100;

    ED_Void_B OnCoinChange;
    ED_Void_B OnDiamondChange;
    ED_Void OnCoinNotEnough;
    ED_Void OnDiamondNotEnough;
    ED_Void OnRemoveAdEvent;
    /// Raised with a product id the player chose to buy; the purchase manager buys it.
    ED_Void_S OnBuyProductRequest;

  private:
    void InitPlayTime();
    void CountPlaySecond();
    // `balance` + `amount`, floored at 0 and clamped to the int range; logs what it had to repair.
    static int AddToBalance(int balance, int amount, const char* what);
    // Stores `balance` plus what is still on its way to it, clamped to 0 .. the int range.
    static void StoreBalance(const char* key, int balance, int64_t pending);
    // Sets "diamond-show" once.
    void MarkDiamondsShown();

    int currentCoin = -1;
    int currentDiamond = -1;
    // Delayed additions already stored but not yet in the balance (see AddCoinDelaySmooth).
    int64_t pendingCoin_ = 0;
    int64_t pendingDiamond_ = 0;
    int isNeedShowDiamond = -1;
    int currentStageLevel = -1;
    int isRemoveAds = -1;
    int playTime = 0;
    int thisSessionTime = 0;
    int playDay = 0;
    int totalPlayCount = 0;
    int64_t lastPlayTime = 0;
    float tempTime = 0;
};

}  // namespace game
