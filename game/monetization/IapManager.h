#pragma once
// Owned purchase packs and the entitlement flags they give. Every pack-gated feature listens to
// OnIapStatusChanged and re-reads the flags.

#include <map>
#include <string>
#include <vector>

#include "game/config/ShopTemplate.h"
#include "game/core/EventDelegates.h"
#include "game/core/Singleton.h"

namespace game {

class IapManager : public Singleton<IapManager> {
  public:
    void Awake() override;

    /// Start-up, once: table maps, ids the store reports owned, the restore listener, SetStatus().
    void InitIap();
    /// Starts a purchase through the platform's store; a completed one is owned and announced.
    void BuyProduct(const std::string& iapKey);
    /// Adds an id to the owned list (persisted under "QZ_Purchased").
    void SetPurchased(const std::string& iapKey);
    bool IsPurchased(const std::string& iapKey);
    /// Recomputes the flags from the owned ids and raises OnIapStatusChanged.
    void SetStatus();
    /// Not owned, and no pack containing it is owned.
    bool IsProductAvailable(const std::string& iapKey);
    /// True when a pack among the comma-separated short ids is owned.
    bool IsConnectIapPurchased(const std::string& connectIds);

    bool IsRemoveAds() const { return isRemoveAds; }
    bool IsUnlockAll() const { return isUnlockAll; }
    bool IsBuyMoney() const { return isBuyMoney; }
    bool IsBuyTruck() const { return isBuyTruck; }
    bool IsBuyParking() const { return isBuyParking; }
    bool IsBuyDamageCar() const { return isBuyDamageCar; }
    bool IsBuyForkLift() const { return isBuyForkLift; }

    /// Raised after every recomputation of the flags.
    ED_Void OnIapStatusChanged;

  private:
    bool isInit = false;
    bool listLoaded = false;
    std::vector<std::string> purchasedList;
    bool isRemoveAds = false;
    bool isUnlockAll = false;
    bool isBuyMoney = false;
    bool isBuyTruck = false;
    bool isBuyParking = false;
    bool isBuyDamageCar = false;
    bool isBuyForkLift = false;
};

}  // namespace game
