#pragma once
// Owned purchase packs and the entitlement flags they give. Every pack-gated feature listens to
// OnIapStatusChanged and re-reads the flags.
//
// A flag is set when an owned product id contains one of its words; flags only ever go from false to true:
//   IsRemoveAds     "noads", "goodpackage", "superpackage"
//   IsBuyTruck      "truck", "superpackage"
//   IsBuyDamageCar  "damagecar", "superpackage"
//   IsBuyParking    "parking", "superpackage"
//   IsBuyMoney      "money", "superpackage"
//   IsBuyForkLift   "forklift", "superpackage"
//   IsUnlockAll     "superpackage", or all six flags above
// The owned ids are kept under "QZ_Purchased", joined with ",". One purchase runs at a time: a request while
// another is waiting for the store is ignored (logged), so that a result is never taken for the wrong pack.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ReflectFwd.h"
#include "game/config/ShopTemplate.h"
#include "game/core/EventDelegates.h"
#include "game/core/Singleton.h"

namespace game {

class IapManager : public Singleton<IapManager> {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<IapManager>& type);
    /// Runs InitIap().
    void Awake() override;

    /// Start-up, once: table maps, ids the store reports owned, the economy's own no-adverts state, the
    /// restore listener, the economy's buy requests (GameManager::OnBuyProductRequest), SetStatus().
    void InitIap();
    /// Starts a purchase through the platform's store; a completed one is owned and announced, a failed or
    /// cancelled one changes nothing.
    void BuyProduct(const std::string& iapKey);
    /// Adds an id to the owned list (persisted under "QZ_Purchased"). An empty id, or one holding the
    /// list's "," separator, is refused (logged).
    void SetPurchased(const std::string& iapKey);
    bool IsPurchased(const std::string& iapKey);
    /// Recomputes the flags from the owned ids, hands them to GameManager::OnIapStatusChanged and raises
    /// OnIapStatusChanged.
    void SetStatus();
    /// Not owned, and no pack containing it is owned. A product the shop table does not list is available
    /// while it is not owned (logged as an error).
    bool IsProductAvailable(const std::string& iapKey);
    /// True when a pack among the comma-separated short ids is owned; a short id that names no pack logs
    /// "IsConnectIapPurchased Error" and is skipped.
    bool IsConnectIapPurchased(const std::string& connectIds);
    /// True while a purchase started here waits for the store's answer.
    bool IsPurchasing() const { return !pendingPurchase_.expired(); }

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
    // Reads "QZ_Purchased" on first use.
    void LoadPurchasedList();
    // The store's answer to BuyProduct(requested): `productId` is what it reports as bought.
    void OnPurchaseEnded(const std::string& requested, bool purchased, const std::string& productId);
    // Owns every id the store reports as purchased.
    void TakeStorePurchases();

    bool isInit = false;
    bool listLoaded = false;
    std::vector<std::string> purchasedList;
    // Shop table rows by product id and by short id.
    std::map<std::string, ShopTemplate::Ptr> shopTemDict;
    std::map<std::string, ShopTemplate::Ptr> shopTemIdDict;
    bool isRemoveAds = false;
    bool isUnlockAll = false;
    bool isBuyMoney = false;
    bool isBuyTruck = false;
    bool isBuyParking = false;
    bool isBuyDamageCar = false;
    bool isBuyForkLift = false;
    // Lives exactly as long as the completion handed to the store for the purchase in progress.
    std::weak_ptr<const int> pendingPurchase_;
};

}  // namespace game
