/*
 * Holds the player's balances, stage, play statistics and advert removal as members backed by
 * preferences. Balances, stage and the two flags start at -1 and are read by their getters on
 * first use, so balance changes go through the getter first; the statistics are read in Awake,
 * before Update adds seconds to them. A balance is stored before its change event is raised. A
 * delayed addition waits in a pending sum that StoreBalance adds to the shown balance, and moves
 * into the balance when its timer runs.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "engine/render/DevOverlay.h"
#include "game/config/JunkYardTemplate.h"
#include "game/core/DateUtils.h"
#include "game/core/GameApplication.h"
#include "game/core/GameData.h"
#include "game/core/LoadingScene.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefValues.h"
#include "game/core/TansyUtils.h"
#include "game/monetization/AdManager.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/PurchaseService.h"
#include "game/platform/QZApplication.h"

namespace game {

namespace {

constexpr int IntMax = std::numeric_limits<int>::max();

// Null when no runtime is current, so both callers check the result before they read the time.
engine::Clock* RunClock() {
    engine::Runtime* rt = engine::Runtime::Current();
    return rt ? &rt->clock() : nullptr;
}

// Reloads the game scene through the loading overlay. A developer's key: only with the developer overlay up,
// and never under an advert or a purchase dialog, whose answer belongs to the scene it was asked in.
void ReloadGameScene() {
    if (!engine::DevOverlay::Shown()) return;
    if (PlatformServices::Ads().IsShowing() || PlatformServices::Purchases().IsBuying()) {
        engine::Log::Info("F5: no reload while an advert or a purchase dialog is open");
        return;
    }
    LoadingScene::GotoScene("GameScene", "LoadingScene");
}

// Closes the game at once.
void QuitGame() {
    if (QZApplication* app = QZApplication::Current()) app->QuitApp();
}

}  // namespace

void GameManager::Awake() {
    InitPlayTime();
    GameApplication::Instance();
    // The presence of the key, not its value, marks the first start, so a player who has spent
    // everything down to 0 gets no second gift.
    if (!engine::Prefs::HasKey(PrefKeys::FirstTimeLoad)) {
        engine::Prefs::SetInt(PrefKeys::FirstTimeLoad, 1);
        AddCoin(FirstRunCoins, false);
    }
    // A no-adverts entitlement the publisher's service restores becomes ours for good.
    PlatformServices::Purchases().OnRestoreFinished(this, [this](bool succeeded) {
        // IsRemoveAds() is also true on the service's word alone; RemoveAds() turns that into our
        // stored flag, so later runs no longer depend on the service's answer. A failed restore
        // changes nothing.
        if (succeeded && IsRemoveAds()) RemoveAds();
    });
}

// Loads the statistics and counts this launch. On the third launch of a day the store holds 2,
// totalPlayCount becomes 3 and playDay stays as it was.
void GameManager::InitPlayTime() {
    playTime = PrefValues::ReadInt(PrefKeys::GamePlayTime, 0, 0, IntMax);

    // The date text is itself the preference key, so each day has its own launch counter and a new
    // day starts from 0 without a reset.
    const std::string todayKey = DateUtils::GetDateToday();
    const int launchesBefore = PrefValues::ReadInt(todayKey, 0, 0, IntMax);
    totalPlayCount = PrefValues::SaturatingAdd(launchesBefore, 1);
    engine::Prefs::SetInt(todayKey, totalPlayCount);

    int days = PrefValues::ReadInt(PrefKeys::PlayDay, 0, 0, IntMax);
    // Tests the count as it was before this launch; totalPlayCount is already at least 1 here.
    if (launchesBefore == 0) {
        days = PrefValues::SaturatingAdd(days, 1);
        engine::Prefs::SetInt(PrefKeys::PlayDay, days);
    }
    playDay = days;

    // Kept as text because 64-bit ticks do not fit the int that SetInt stores.
    const std::string lastText = engine::Prefs::GetString(PrefKeys::LastPlayTime, "0");
    int64_t last = 0;
    if (!PrefValues::ParseInt64(lastText, last) || last < 0) {
        engine::Log::Warning("Stored value of '" + std::string(PrefKeys::LastPlayTime) + "' is '" + lastText +
                             "'; using 0");
        // A negative number parses successfully and is then already in `last`, so it has to be
        // cleared here.
        last = 0;
    }
    lastPlayTime = last;
}

void GameManager::Update() {
    if (engine::Input::GetKeyDown("F5")) ReloadGameScene();
    if (engine::Input::GetKeyDown("Escape")) QuitGame();

    const engine::Clock* clock = RunClock();
    if (clock == nullptr) return;
    tempTime += clock->DeltaTime();
    if (tempTime >= 1.0f) {
        // Subtracting keeps the remainder: three frames of 0.4 s reach 1.2, count one second and
        // carry 0.2 on. After a single 3 s frame one second is counted at once and the other two
        // in the following frames.
        tempTime -= 1.0f;
        CountPlaySecond();
    }
}

// Total time and last play time are written each counted second, so no save on exit is needed. The
// session time is not stored and starts from 0 with each launch.
void GameManager::CountPlaySecond() {
    playTime = PrefValues::SaturatingAdd(playTime, 1);
    thisSessionTime = PrefValues::SaturatingAdd(thisSessionTime, 1);
    engine::Prefs::SetInt(PrefKeys::GamePlayTime, playTime);
    const engine::Clock* clock = RunClock();
    if (clock != nullptr) lastPlayTime = clock->NowTicks();
    engine::Prefs::SetString(PrefKeys::LastPlayTime, std::to_string(lastPlayTime));
}

/* COINS */

int GameManager::AddToBalance(int balance, int amount, const char* what) {
    // Widened before adding, since a full balance plus 1 would overflow an int.
    const int64_t sum = static_cast<int64_t>(balance) + amount;
    if (sum < 0) {
        // The amount is widened before it is negated because the lowest int has no positive
        // counterpart. With a balance of 30 and an amount of -50 the log says taking 50 from 30,
        // and the result is 0.
        engine::Log::Warning(std::string(what) + ": taking " + std::to_string(-static_cast<int64_t>(amount)) +
                             " from " + std::to_string(balance) + " would go below 0; the balance is 0");
        return 0;
    }
    if (sum > IntMax) {
        engine::Log::Warning(std::string(what) + ": the balance is full at " + std::to_string(IntMax));
        return IntMax;
    }
    return static_cast<int>(sum);
}

void GameManager::StoreBalance(const char* key, int balance, int64_t pending) {
    // The sum is formed in 64 bits and then cut to what SetInt can hold. The lower bound matters
    // when a delayed amount is negative and larger than the balance.
    engine::Prefs::SetInt(key, static_cast<int>(std::clamp<int64_t>(balance + pending, 0, IntMax)));
}

int GameManager::GetCurrentCoin() {
    // The lower bound of 0 keeps a stored value from being mistaken for the -1 that means not read
    // yet.
    if (currentCoin == -1) currentCoin = PrefValues::ReadInt(PrefKeys::Coin, 0, 0, IntMax);
    return currentCoin;
}

void GameManager::AddCoin(int addCoin, bool isSmooth) {
    currentCoin = AddToBalance(GetCurrentCoin(), addCoin, "AddCoin");
    // The pending coins must be included, or a gain during a flight would wipe them from the
    // store. With 100 shown and 50 in flight, adding 10 shows 110 and stores 160.
    StoreBalance(PrefKeys::Coin, currentCoin, pendingCoin_);
    OnCoinChange.Raise(isSmooth);
}

void GameManager::AddCoinDelaySmooth(int addCoin, float delayTime) {
    // Whatever handed these coins over (a pickup of the money pile, say) writes its own record in this frame:
    // the coins are stored in the same frame, or a quit before they arrive would lose them for good. Only the
    // balance the game shows and spends from waits for the flight.
    GetCurrentCoin();
    // The balance has to be loaded by now: with currentCoin still at -1, 50 flying coins would
    // overwrite the saved balance with 49.
    pendingCoin_ += addCoin;
    StoreBalance(PrefKeys::Coin, currentCoin, pendingCoin_);
    TansyUtils::DelayAction(
        [this, addCoin] {
            // Taken off the pending sum before AddCoin stores. With 100 shown and 50 in flight,
            // 150 is stored before and after the arrival; in the other order AddCoin would store
            // 200, counting the coins twice.
            pendingCoin_ -= addCoin;
            AddCoin(addCoin, true);
        },
        delayTime, this);
}

bool GameManager::UseCoin(int useCoin) {
    if (useCoin < 0) {
        engine::Log::Error("UseCoin: cannot spend a negative amount (" + std::to_string(useCoin) + ")");
        return false;
    }
    // Only the shown balance can be spent: with 100 shown and 50 in flight, a price of 120 is
    // refused.
    const int balance = GetCurrentCoin();
    if (balance < useCoin) return false;
    currentCoin = balance - useCoin;
    // Fired after the balance has dropped, so a listener that reads it sees the new amount. Coins
    // a listener adds are kept, because the store below reads currentCoin again.
    GameData::FireTaskEvent("CostMoney", useCoin);
    StoreBalance(PrefKeys::Coin, currentCoin, pendingCoin_);
    OnCoinChange.Raise(false);
    return true;
}

void GameManager::RefreshCoin(bool isSmooth) {
    OnCoinChange.Raise(isSmooth);
}

std::string GameManager::GetShowCurrentCoin() {
    return GetShowCoin(GetCurrentCoin());
}

std::string GameManager::GetShowCoin(int64_t coin) {
    const bool negative = coin < 0;
    // Through the unsigned magnitude: negating the lowest int64 would overflow.
    uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(coin) : static_cast<uint64_t>(coin);
    std::string digits = std::to_string(magnitude);
    std::string out;
    // Room for the digits, at most one comma per three digits, and the sign.
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come are a multiple of three: in 12345 that is
        // at i = 2, giving "12,345". The test for i > 0 keeps 123 from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

/* DIAMONDS */

int GameManager::GetCurrentDiamond() {
    if (currentDiamond == -1) currentDiamond = PrefValues::ReadInt(PrefKeys::Diamond, 0, 0, IntMax);
    return currentDiamond;
}

void GameManager::AddDiamond(int addDiamond, bool isSmooth) {
    currentDiamond = AddToBalance(GetCurrentDiamond(), addDiamond, "AddDiamond");
    // Set before the event is raised, so a listener that asks IsNeedShowDiamond() already gets
    // true.
    MarkDiamondsShown();
    StoreBalance(PrefKeys::Diamond, currentDiamond, pendingDiamond_);
    OnDiamondChange.Raise(isSmooth);
}

void GameManager::AddDiamondDelaySmooth(int addDiamond, float delayTime) {
    // Stored at once, shown after the flight: see AddCoinDelaySmooth. The mark that shows the diamond counter
    // goes with them, or a restart would hide diamonds the player has.
    GetCurrentDiamond();
    if (addDiamond > 0) MarkDiamondsShown();
    pendingDiamond_ += addDiamond;
    StoreBalance(PrefKeys::Diamond, currentDiamond, pendingDiamond_);
    TansyUtils::DelayAction(
        [this, addDiamond] {
            // Same order as for coins: the pending sum drops first, so the stored total is not
            // counted twice.
            pendingDiamond_ -= addDiamond;
            AddDiamond(addDiamond, true);
        },
        delayTime, this);
}

bool GameManager::UseDiamond(int useDiamond) {
    if (useDiamond < 0) {
        engine::Log::Error("UseDiamond: cannot spend a negative amount (" + std::to_string(useDiamond) + ")");
        return false;
    }
    const int balance = GetCurrentDiamond();
    if (balance < useDiamond) return false;
    currentDiamond = balance - useDiamond;
    StoreBalance(PrefKeys::Diamond, currentDiamond, pendingDiamond_);
    OnDiamondChange.Raise(false);
    return true;
}

void GameManager::RefreshDiamond(bool isSmooth) {
    OnDiamondChange.Raise(isSmooth);
}

void GameManager::MarkDiamondsShown() {
    // Also loads the flag on first use, and keeps later additions from writing the preference
    // again.
    if (IsNeedShowDiamond()) return;
    isNeedShowDiamond = 1;
    engine::Prefs::SetInt(PrefKeys::DiamondShow, 1);
}

bool GameManager::IsNeedShowDiamond() {
    // Three states: -1 not read, 0 hidden, 1 shown.
    if (isNeedShowDiamond == -1) isNeedShowDiamond = PrefValues::ReadInt(PrefKeys::DiamondShow, 0, 0, 1);
    return isNeedShowDiamond == 1;
}

/* RUNNER STAGE */

int GameManager::GetCurrentStageLevel() {
    // Stages count from 1, which is both the default and the lowest value accepted.
    if (currentStageLevel == -1) currentStageLevel = PrefValues::ReadInt(PrefKeys::StageLevel, 1, 1, IntMax);
    return currentStageLevel;
}

void GameManager::AddStageLevel() {
    currentStageLevel = PrefValues::SaturatingAdd(GetCurrentStageLevel(), 1);
    engine::Prefs::SetInt(PrefKeys::StageLevel, currentStageLevel);
}

/* ADVERTS AND PURCHASES */

bool GameManager::IsRemoveAds() {
    if (isRemoveAds == -1) isRemoveAds = PrefValues::ReadInt(PrefKeys::RemoveAds, 0, 0, 1);
    // Only our own flag is cached. While it is 0 the service is asked on each call, so an
    // entitlement that arrives during the run is noticed.
    if (isRemoveAds == 1) return true;
    return PlatformServices::Purchases().IsNoAds();
}

void GameManager::RemoveAds() {
    // The flag is set and stored before the event, so listeners that ask IsRemoveAds() already get
    // true.
    isRemoveAds = 1;
    engine::Prefs::SetInt(PrefKeys::RemoveAds, 1);
    OnRemoveAdEvent.Raise();
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
}

void GameManager::BuyNoAdsIap() {
    OnBuyProductRequest.Raise(NoAdsProductId);
}

void GameManager::RestoreIap() {
    PlatformServices::Purchases().RestorePurchases();
}

void GameManager::OnIapStatusChanged(bool isBuyMoney, bool isBuyTruck, bool isBuyRemoveAds) {
    if (isBuyMoney) {
        // The entitlement can be reported again after it was paid; the stored mark ends the call
        // before any coins are added.
        if (PrefValues::ReadInt(PrefKeys::IapMoneyGet, 0, 0, 1) != 0) return;
        const int junkLevel = GameData::GetBuildingLevelData("JunkYard1");
        // With the truck purchase the count is fixed at 16, otherwise it is twice the truck shop's
        // level. At level 3 and a row price of 500 the count is 6 and the reward 3,000 coins.
        const int count = isBuyTruck ? 16 : 2 * GameData::GetBuildingLevelData("TruckShop1");
        const auto row = JunkYardTemplate::Tem(junkLevel);
        // The reward is marked as paid only once it can be paid: a missing row must not use it up.
        if (!row) {
            engine::Log::Error("IAP_MONEY_GET: no JunkYardTemplate row for junkyard level " +
                               std::to_string(junkLevel) + "; the reward waits");
            return;
        }
        // Multiplied in 64 bits and clamped, because AddCoin takes an int.
        const int64_t reward =
            std::clamp<int64_t>(static_cast<int64_t>(row->price) * count, 0, static_cast<int64_t>(IntMax));
        // Marked before AddCoin raises its event, so a listener that leads back here finds the
        // reward already paid.
        engine::Prefs::SetInt(PrefKeys::IapMoneyGet, 1);
        engine::Log::Info("IAP_MONEY_GET:" + std::to_string(reward) + "truckStorageCount:" +
                          std::to_string(count) + "junkLevel" + std::to_string(junkLevel));
        AddCoin(static_cast<int>(reward), true);
    } else if (isBuyRemoveAds && PrefValues::ReadInt(PrefKeys::RemoveAds, 0, 0, 1) != 1) {
        // Not IsRemoveAds(): the store that sold no-ads already says so, and the purchase must still be made
        // ours and hide the banner.
        RemoveAds();
    }
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
    // As a member function this can take pointers to the private fields. pendingCoin_ and
    // pendingDiamond_ are left out, so the reflected balances are the shown ones, without what is
    // in flight.
    type.Field("currentCoin", &GameManager::currentCoin)
        .Field("currentDiamond", &GameManager::currentDiamond)
        .Field("isNeedShowDiamond", &GameManager::isNeedShowDiamond)
        .Field("currentStageLevel", &GameManager::currentStageLevel)
        .Field("isRemoveAds", &GameManager::isRemoveAds)
        .Field("playTime", &GameManager::playTime)
        .Field("thisSessionTime", &GameManager::thisSessionTime)
        .Field("playDay", &GameManager::playDay)
        .Field("totalPlayCount", &GameManager::totalPlayCount)
        .Field("lastPlayTime", &GameManager::lastPlayTime)
        .Field("tempTime", &GameManager::tempTime);
}

}  // namespace game
