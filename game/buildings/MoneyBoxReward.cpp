/*
 * Runs an offer cycle and a coin ledger. CheckShowAll unlocks the stand, ShowMoneyBox prices and
 * displays an amount, WatchAdToUnlock trades it for an advert, and HideMoneyBox starts the
 * cool-down that Update counts before the next offer. On the coin side, AddMoney raises and saves
 * leftMoney before laying out pickups, and each pickup's OnHit leads to CollectMoney, which lowers
 * and saves it. Start must load leftMoney before anything is laid out or added, since every save
 * writes the whole remainder.
 */
#include "game/buildings/MoneyBoxReward.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/render/TextMesh.h"
#include "game/config/JunkYardTemplate.h"
#include "game/core/GameData.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefValues.h"
#include "game/currency/Money.h"
#include "game/currency/MoneySpawn.h"
#include "game/monetization/AdManager.h"

namespace game {

namespace {

constexpr const char* AdKey = "Free_MoneyBox";

void SetShown(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(on);
}

}  // namespace

void MoneyBoxReward::LoadData() {
    leftMoney = PrefValues::ReadInt(PrefKeys::RewardLeftMoney, 0, 0, std::numeric_limits<int32_t>::max());
}

void MoneyBoxReward::SaveData() {
    engine::Prefs::SetInt(PrefKeys::RewardLeftMoney, leftMoney);
}

void MoneyBoxReward::Start() {
    LoadData();
    // Goes straight to LayOut because this sum is already counted in leftMoney; AddMoney would
    // count it twice.
    if (leftMoney > 0) LayOut(leftMoney);
    GameData::OnBuildingStatusChange.Connect(this, [this] { CheckShowAll(); });
    CheckShowAll();
}

void MoneyBoxReward::LayOut(int amount) {
    // Without a show point the pickups are laid out at this object's own transform.
    const engine::GameObject* at = mMoneyShowPointGo.Get();
    for (const engine::Ref<Money>& ref :
         MoneySpawn::SpawnMoney2(amount, at ? &at->transform() : &transform())) {
        Money* money = ref.Get();
        if (money == nullptr) continue;
        moneyList.push_back(ref);
        moneyListGo.emplace_back(&money->gameObject());
        money->OnHit.Connect(this, [this](int m) { CollectMoney(m); });
    }
    // Collected and vanished pickups drop out of the lists.
    const auto gone = [](const auto& r) { return r.Get() == nullptr; };
    // The lists are pruned only here, so between two layouts they can still hold refs to pickups
    // that are gone.
    moneyList.erase(std::remove_if(moneyList.begin(), moneyList.end(), gone), moneyList.end());
    moneyListGo.erase(std::remove_if(moneyListGo.begin(), moneyListGo.end(), gone), moneyListGo.end());
}

void MoneyBoxReward::CheckShowAll() {
    if (!GameData::IsShowMoneyBoxTest()) {
        SetShown(mRootGo, false);
        isAllShow = false;
        return;
    }
    const int level = GameData::GetBuildingLevelData(TruckShop_Name);
    if (level != lastTruckLevel) {
        lastTruckLevel = level;
        if (!isAllShow) isAllShow = level >= 3;
    }
    SetShown(mRootGo, isAllShow);
    // An offer that is up gets a new price only if the junkyard or truck shop level differs from
    // the one it was priced for; ShowMoneyBox returns early otherwise.
    if (isAllShow && isRewardShow) ShowMoneyBox();
}

void MoneyBoxReward::Update() {
    const engine::Runtime* rt = engine::Runtime::Current();
    // A cool-down of the player's waiting: real time, whatever the game's time scale.
    rewardCoolDownLeftTime -= rt != nullptr ? rt->clock().UnscaledDeltaTime() : 0.0f;
    // The left time keeps falling below zero while an offer is up, which is harmless because
    // HideMoneyBox sets it afresh. With its default of 0, the first offer comes on the first
    // update after the stand is unlocked.
    if (rewardCoolDownLeftTime <= 0 && !isRewardShow && isAllShow) ShowMoneyBox();
}

int MoneyBoxReward::PriceOffer(int price, int truckLevel) {
    int multiplier = 1;
    switch (truckLevel) {
        case 1:
        case 2:
            return -1;
        case 3:
            multiplier = 4;
            break;
        case 4:
            multiplier = 6;
            break;
        case 5:
            multiplier = 8;
            break;
        case 6:
            multiplier = 10;
            break;
        // Levels outside 1 to 6 keep the multiplier of 1.
        default:
            break;
    }
    // Computed in double so that a large price times the multiplier cannot overflow an int before
    // the clamp. A price of 2000 at level 4 gives 12000, spread by the random factor to roughly
    // 11880 to 12108.
    const double raw = static_cast<double>(price) * multiplier * engine::Random::Range(0.99f, 1.009f);
    const int base =
        static_cast<int>(std::clamp(raw, static_cast<double>(MinReward), static_cast<double>(MaxReward)));
    // Added after the clamp, so the final amount can lie above MaxReward by this random part.
    return base + engine::Random::Range(0, 100);
}

void MoneyBoxReward::ShowMoneyBox() {
    const int junkLevel = GameData::GetBuildingLevelData(JunkYard_Name);
    const int truckLevel = GameData::GetBuildingLevelData(TruckShop_Name);
    // Keeps the amount on display steady: without this, every building status change would draw
    // new random numbers and alter an offer the player is looking at.
    if (isRewardShow && junkLevel == lastShowJunkLevel && truckLevel == lastShowTrunkLevel) return;
    const auto row = JunkYardTemplate::Tem(junkLevel);
    if (!row) {
        engine::Log::Error("ShowMoneyBoxError:no JunkYardTemplate row for junkyard level " +
                           std::to_string(junkLevel));
        return;
    }
    // Priced before it is shown: an offer that cannot be priced is not put up with a stale amount.
    const int amount = PriceOffer(row->price, truckLevel);
    // This return and the one above come before any state changes, so an offer that is already up
    // keeps its amount and its recorded levels.
    if (amount < 0) {
        engine::Log::Error("ShowMoneyBoxError:Current TruckLevel is " + std::to_string(truckLevel));
        return;
    }
    SetShown(mRewardRootGo, true);
    isRewardShow = true;
    lastShowJunkLevel = junkLevel;
    lastShowTrunkLevel = truckLevel;
    rewardMoney = amount;
    if (engine::TextMesh* text = mRewardMoneyText.Get()) text->text = "$" + std::to_string(amount);
}

void MoneyBoxReward::HideMoneyBox() {
    SetShown(mRewardRootGo, false);
    isRewardShow = false;
    rewardCoolDownLeftTime = rewardCoolDownTime;
}

void MoneyBoxReward::WatchAdToUnlock() {
    if (!isRewardShow) return;
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) return;
    // The amount offered when the player asked is what the advert pays, even if the offer is re-priced while
    // it runs.
    const int amount = rewardMoney;
    ads->ShowIncentivizedAd(AdKey, this,
                            [this, amount](bool watched) {
                                // An unwatched advert leaves the offer up and the cool-down
                                // untouched, so the player can ask again.
                                if (!watched) return;
                                AddMoney(amount);
                                HideMoneyBox();
                            },
                            {{"money", int64_t{amount}}});
}

void MoneyBoxReward::AddMoney(int amount) {
    if (amount <= 0) return;
    // Summed in 64 bits and capped at the int32 maximum, so a large remainder cannot wrap to a
    // negative one.
    leftMoney = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(leftMoney) + amount, std::numeric_limits<int32_t>::max()));
    // Stored before the pickups exist, so coins not yet collected when the run ends are laid out
    // again by the next Start.
    SaveData();
    LayOut(amount);
}

void MoneyBoxReward::CollectMoney(int amount) {
    // A negative amount counts as 0 and the remainder stops at 0: with 300 left, collecting 500
    // leaves 0.
    leftMoney = std::max(0, leftMoney - std::max(0, amount));
    SaveData();
}

void MoneyBoxReward::Reflect(engine::TypeBuilder<MoneyBoxReward>& type) {
    type.Base<StorageBase>()
        .Field("mRootGo", &MoneyBoxReward::mRootGo)
        .Field("mRewardRootGo", &MoneyBoxReward::mRewardRootGo)
        .Field("mRewardMoneyText", &MoneyBoxReward::mRewardMoneyText)
        .Field("mMoneyShowPointGo", &MoneyBoxReward::mMoneyShowPointGo)
        .Field("leftMoney", &MoneyBoxReward::leftMoney)
        .Field("moneyListGo", &MoneyBoxReward::moneyListGo)
        .Field("moneyList", &MoneyBoxReward::moneyList)
        .Field("rewardCoolDownTime", &MoneyBoxReward::rewardCoolDownTime)
        .Field("rewardCoolDownLeftTime", &MoneyBoxReward::rewardCoolDownLeftTime)
        .Field("rewardMoney", &MoneyBoxReward::rewardMoney)
        .Field("lastTruckLevel", &MoneyBoxReward::lastTruckLevel)
        .Field("lastShowJunkLevel", &MoneyBoxReward::lastShowJunkLevel)
        .Field("lastShowTrunkLevel", &MoneyBoxReward::lastShowTrunkLevel)
        .Field("isAllShow", &MoneyBoxReward::isAllShow)
        .Field("isRewardShow", &MoneyBoxReward::isRewardShow);
}

}  // namespace game
