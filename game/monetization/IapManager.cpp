/*
 * Keeps the list of owned product ids and derives the entitlement flags from it. Ids arrive from
 * the saved list, from the store at start-up or after a restore, from the economy's no-adverts
 * state and from completed purchases, and new ones enter through SetPurchased, which saves them at
 * once. SetPurchased does not touch the flags, so a caller has to follow it with SetStatus, which
 * recomputes them, informs the economy and then raises the event. Availability checks combine the
 * owned list with two maps over the shop table. One purchase can be pending at a time, tracked by
 * a token that the store's completion holds.
 */
#include "game/monetization/IapManager.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/data/Prefs.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/PurchaseService.h"
#include "game/platform/QZApplication.h"

namespace game {

namespace {

// Matches case-sensitive substrings anywhere in the id, so one id can satisfy several word lists:
// an id containing "truckparking" would give both the truck and the parking flag.
bool ContainsAny(const std::string& productId, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return productId.find(word) != std::string::npos; });
}

// The result is a view into the caller's text and must not outlive it. For "  a b " first is 2 and
// last is 4, so three characters, "a b", remain; blank text gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The pieces of `text` between ",", trimmed, empty ones left out.
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The test includes text.size() so that the last piece is handled like the others; end + 1
    // then moves past the size and stops the loop. "a, b,," gives "a" and "b", and its two empty
    // pieces are dropped.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = Trimmed(text.substr(start, end - start));
        if (!part.empty()) parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

}  // namespace

void IapManager::Awake() {
    InitIap();
}

void IapManager::InitIap() {
    if (isInit) return;
    // Set before the work starts, so a repeated or nested call cannot connect the listeners twice.
    isInit = true;

    for (const ShopTemplate::Ptr& row : ShopTemplate::Dic()) {
        // emplace keeps the first row when a key or short id occurs twice. A row without a short
        // id is left out of the second map, so no connect list can refer to it.
        shopTemDict.emplace(row->key, row);
        if (!row->id.empty()) shopTemIdDict.emplace(row->id, row);
    }
    TakeStorePurchases();

    GameManager* economy = GameManager::Instance();
    // The economy may know of removed adverts when the owned list does not. Storing the product id
    // as well makes IsPurchased and IsProductAvailable agree with the flag.
    if (economy != nullptr && economy->IsRemoveAds()) {
        isRemoveAds = true;
        SetPurchased(GameManager::NoAdsProductId);
    }

    PlatformServices::Purchases().OnRestoreFinished(this, [this](bool succeeded) {
        if (!succeeded) return;
        TakeStorePurchases();
        SetStatus();
    });
    if (economy != nullptr)
        economy->OnBuyProductRequest.Connect(this,
                                             [this](const std::string& productId) { BuyProduct(productId); });
    // Comes after all the sources above, so listeners are told once, with the full list taken into
    // account.
    SetStatus();
}

void IapManager::TakeStorePurchases() {
    for (const std::string& productId : PlatformServices::Purchases().PurchasedProductIds())
        SetPurchased(productId);
}

/* OWNED LIST */

void IapManager::LoadPurchasedList() {
    if (listLoaded) return;
    // Later calls return at once, so a change made to the stored text elsewhere during the run is
    // not picked up. Repeats are dropped while loading: "a,b,a" becomes a, b.
    listLoaded = true;
    for (std::string& productId : SplitList(engine::Prefs::GetString(PrefKeys::Purchased, ""))) {
        if (std::find(purchasedList.begin(), purchasedList.end(), productId) == purchasedList.end())
            purchasedList.push_back(std::move(productId));
    }
}

void IapManager::SetPurchased(const std::string& iapKey) {
    // A comma inside an id would split it at the next load: "a,b" would come back as two owned
    // products, "a" and "b".
    if (iapKey.empty() || iapKey.find(',') != std::string::npos) {
        engine::Log::Warning("SetPurchased: '" + iapKey + "' is no product id; not stored");
        return;
    }
    // The saved ids must be in memory before the new one is added, because the whole list is
    // written back below; otherwise the write would replace the earlier purchases with this one
    // alone.
    LoadPurchasedList();
    if (std::find(purchasedList.begin(), purchasedList.end(), iapKey) != purchasedList.end()) return;
    purchasedList.push_back(iapKey);
    std::string joined;
    for (const std::string& productId : purchasedList) {
        if (!joined.empty()) joined += ',';
        joined += productId;
    }
    engine::Prefs::SetString(PrefKeys::Purchased, joined);
    // A purchase is paid for: it must not wait for the end of the frame to reach the disk.
    engine::Prefs::Save();
}

bool IapManager::IsPurchased(const std::string& iapKey) {
    LoadPurchasedList();
    return std::find(purchasedList.begin(), purchasedList.end(), iapKey) != purchasedList.end();
}

/* ENTITLEMENTS */

void IapManager::SetStatus() {
    LoadPurchasedList();
    // Flags are only switched on here, so running this again with the same list gives the same
    // flags, and a flag set from elsewhere, such as isRemoveAds in InitIap, is kept.
    for (const std::string& productId : purchasedList) {
        if (ContainsAny(productId, {"noads", "goodpackage", "superpackage"})) isRemoveAds = true;
        if (ContainsAny(productId, {"truck", "superpackage"})) isBuyTruck = true;
        if (ContainsAny(productId, {"damagecar", "superpackage"})) isBuyDamageCar = true;
        if (ContainsAny(productId, {"parking", "superpackage"})) isBuyParking = true;
        if (ContainsAny(productId, {"money", "superpackage"})) isBuyMoney = true;
        if (ContainsAny(productId, {"forklift", "superpackage"})) isBuyForkLift = true;
        if (ContainsAny(productId, {"superpackage"})) isUnlockAll = true;
    }
    // Covers packs bought one by one: once the sixth of these flags turns true, everything counts
    // as unlocked without a "superpackage" id.
    if (isRemoveAds && isBuyTruck && isBuyDamageCar && isBuyParking && isBuyMoney && isBuyForkLift)
        isUnlockAll = true;

    if (GameManager* economy = GameManager::Instance())
        economy->OnIapStatusChanged(isBuyMoney, isBuyTruck, isRemoveAds);
    // Raised last, and even when no flag changed, so listeners must tolerate repeats; they find
    // the flags complete.
    OnIapStatusChanged.Raise();
}

/* AVAILABILITY */

bool IapManager::IsProductAvailable(const std::string& iapKey) {
    if (IsPurchased(iapKey)) return false;
    const auto row = shopTemDict.find(iapKey);
    if (row == shopTemDict.end()) {
        engine::Log::Error("IsProductAvailable: no ShopTemplate row for '" + iapKey + "'");
        // Without a row there is no connect list to search, so not being owned is enough.
        return true;
    }
    return !IsConnectIapPurchased(row->second->connect);
}

bool IapManager::IsConnectIapPurchased(const std::string& connectIds) {
    for (const std::string& shortId : SplitList(connectIds)) {
        // Connect lists use short ids while the owned list holds product ids, so each one is
        // translated through its row's key. The first owned pack settles the answer.
        const auto row = shopTemIdDict.find(shortId);
        if (row == shopTemIdDict.end()) {
            engine::Log::Error("IsConnectIapPurchased Error: no pack has the short id '" + shortId + "'");
            continue;
        }
        if (IsPurchased(row->second->key)) return true;
    }
    return false;
}

/* BUYING */

void IapManager::BuyProduct(const std::string& iapKey) {
    if (iapKey.empty()) {
        engine::Log::Warning("BuyProduct: no product id");
        return;
    }
    if (IsPurchasing()) {
        engine::Log::Warning("BuyProduct " + iapKey + ": another purchase is waiting for the store; ignored");
        return;
    }
    // The completion holds this token and pendingPurchase_ only watches it, so a completion
    // discarded unanswered also ends the pending state.
    auto pending = std::make_shared<const int>(0);
    pendingPurchase_ = pending;
    const engine::Ref<IapManager> self(this);
    auto ended = [pending, self, iapKey](bool purchased, const std::string& productId) {
        IapManager* manager = self.Get();
        if (manager == nullptr) return;  // the run is ending; the store keeps the purchase for a restore
        // Cleared before the result is handled, as this completion still holds the token; a
        // listener woken by SetStatus can then start another purchase.
        manager->pendingPurchase_.reset();
        manager->OnPurchaseEnded(iapKey, purchased, productId);
    };
    if (QZApplication* app = QZApplication::Current()) {
        // The two routes pass the flag and the product id in opposite order; both are brought into
        // the form that ended expects.
        app->IapBuy(iapKey, [ended](bool success, const std::string& productId, const std::string&) {
            ended(success, productId);
        });
    } else {
        // A scene started without the application object still reaches the store.
        PlatformServices::Purchases().Buy(
            iapKey, [ended](const std::string& productId, bool purchased, const std::string&) {
                ended(purchased, productId);
            });
    }
}

void IapManager::OnPurchaseEnded(const std::string& requested, bool purchased, const std::string& productId) {
    if (!purchased) {
        engine::Log::Info("BuyProduct " + requested + ": not bought");
        return;
    }
    // The id reported by the store takes precedence, and the requested one only fills in for an
    // empty report. Ownership, flags and analytics all use the result.
    std::string bought = productId.empty() ? requested : productId;
    if (bought != requested)
        engine::Log::Warning("BuyProduct " + requested + ": the store reports '" + bought + "' bought");
    // Ownership is saved first, so it is already stored when the listeners run, and SetStatus
    // needs the new id in the list to set its flags.
    SetPurchased(bought);
    SetStatus();
    GameData::ReportAnalyticsCustom("IAP", GameData::WithTimeAndDay({{"productId", bought}}));
}

void IapManager::Reflect(engine::TypeBuilder<IapManager>& type) {
    type.Field("isInit", &IapManager::isInit)
        .Field("purchasedList", &IapManager::purchasedList)
        .Field("IsRemoveAds", &IapManager::isRemoveAds)
        .Field("IsUnlockAll", &IapManager::isUnlockAll)
        .Field("IsBuyMoney", &IapManager::isBuyMoney)
        .Field("IsBuyTruck", &IapManager::isBuyTruck)
        .Field("IsBuyParking", &IapManager::isBuyParking)
        .Field("IsBuyDamageCar", &IapManager::isBuyDamageCar)
        .Field("IsBuyForkLift", &IapManager::isBuyForkLift);
}

}  // namespace game
