#pragma once
// The money box: a stand that, once the truck shop reaches level 3, offers a sum of coins priced from the
// junkyard's and the truck shop's levels for watching a rewarded advert. The coins are laid out as pickups at
// the show point; what is not yet collected is stored and laid out again at the next start. The stand stays
// hidden while the game data's money-box switch is off (pickups already granted are still laid out).

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/RenderFwd.h"
#include "game/buildings/IWatchAdToUnlock.h"
#include "game/junkyard/StorageBase.h"

namespace game {

class Money;

class MoneyBoxReward : public StorageBase, public IWatchAdToUnlock {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<MoneyBoxReward>& type);
    static constexpr const char* JunkYard_Name = "JunkYard1";
    static constexpr const char* TruckShop_Name = "TruckShop1";
    static constexpr const char* SAVE_KEY = "RewardLeftMoney";
    static constexpr int MinReward = 5000;
    static constexpr int MaxReward = 700000;

    /// Lays out the stored pickups again, follows building changes and shows or hides the stand.
    void Start() override;
    /// Counts the cool-down down and puts an offer up when it has run out.
    void Update() override;

    /* OFFER */
    /// Asks for the "Free_MoneyBox" advert for the amount on offer; a watched advert grants it.
    void WatchAdToUnlock() override;
    /// Adds `amount` to what is left, lays it out as pickups at the show point and stores it.
    void AddMoney(int amount);
    /// One pickup was collected: what is left falls by `amount` and is stored at once.
    void CollectMoney(int amount);
    /// Shows the stand from truck shop level 3 on (once shown it stays) and re-prices an offer that is up.
    void CheckShowAll();
    /// Puts the offer up, priced for the current junkyard and truck shop levels.
    void ShowMoneyBox();
    /// Takes the offer down and restarts the cool-down.
    void HideMoneyBox();
    /// The amount offered for junkyard price `price` at truck shop level `truckLevel`; none (-1) for levels 1
    /// and 2. Draws two random numbers.
    static int PriceOffer(int price, int truckLevel);

    /* FIELDS */
    engine::Ref<engine::GameObject> mRootGo;
    engine::Ref<engine::GameObject> mRewardRootGo;
    engine::Ref<engine::TextMesh> mRewardMoneyText;
    engine::Ref<engine::GameObject> mMoneyShowPointGo;
    /// Coins of granted pickups not yet collected.
    int32_t leftMoney = 0;
    std::vector<engine::Ref<engine::GameObject>> moneyListGo;
    std::vector<engine::Ref<Money>> moneyList;
    /// Seconds of real time between an accepted offer and the next.
    float rewardCoolDownTime = 60;
    float rewardCoolDownLeftTime = 0;
    int32_t rewardMoney = 1000;
    int32_t lastTruckLevel = -1;
    int32_t lastShowJunkLevel = -1;
    int32_t lastShowTrunkLevel = -1;
    bool isAllShow = false;
    bool isRewardShow = false;

  protected:
    void LoadData() override;
    void SaveData() override;

  private:
    void LayOut(int amount);
};

}  // namespace game
