#pragma once
// The purchase service of the publisher SDK and its store catalogue: buying, restoring, the purchased list,
// the SDK's own no-adverts state and localized prices. A phone build wraps the store; the desktop build asks
// in a confirm/cancel dialog (DesktopPurchaseStore). The bridge's "RequestBuy" is served by the same store.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace game {

class PurchaseService {
  public:
    /// The end of a purchase: the product id, whether it was bought, and the reason when it was not.
    using BuyCallback =
        std::function<void(const std::string& productId, bool purchased, const std::string& reason)>;

    virtual ~PurchaseService() = default;

    /// Starts buying `productId`; `done` is called exactly once, on the main thread, when it has ended.
    virtual void Buy(const std::string& productId, BuyCallback done) = 0;
    /// The ids of every product bought, in the order they were bought.
    virtual std::vector<std::string> PurchasedProductIds() const = 0;
    /// True from Buy() until its answer: the store's purchase dialog is up.
    virtual bool IsBuying() const = 0;
    /// Restores earlier purchases; restoreFinished follows.
    virtual void RestorePurchases() = 0;
    /// Raised when a restore has ended, with whether it succeeded: the one the service runs by itself at
    /// launch, and each one asked for.
    engine::Event<bool> restoreFinished;
    /// Listens to restoreFinished for as long as `owner` lives. The launch restore usually ends before the
    /// game scene's listeners exist: one that ended already is heard at once, in this call.
    void OnRestoreFinished(const engine::Object* owner, std::function<void(bool succeeded)> listener) {
        if (launchRestore_) listener(*launchRestore_);
        restoreFinished.Connect(owner, std::move(listener));
    }
    /// How the launch restore ended; none while it runs or before it started.
    std::optional<bool> LaunchRestoreResult() const { return launchRestore_; }
    /// The service's own no-adverts state (a no-ads product was bought).
    virtual bool IsNoAds() const = 0;

    /* CATALOGUE */
    /// True once the catalogue has loaded the products' store data.
    virtual bool IsCatalogueReady() const = 0;
    /// Raised once when the catalogue has loaded.
    engine::Event<> catalogueReady;
    /// The store's price text for `productId` ("$0.99"), none when it does not know the product.
    virtual std::optional<std::string> LocalizedPrice(const std::string& productId) const = 0;
    /// The product's title in the store, none when it does not know the product.
    virtual std::optional<std::string> LocalizedTitle(const std::string& productId) const = 0;

  protected:
    /// Ends the launch restore: remembered for later listeners, then restoreFinished.
    void FinishLaunchRestore(bool succeeded) {
        launchRestore_ = succeeded;
        restoreFinished.Raise(succeeded);
    }

  private:
    std::optional<bool> launchRestore_;
};

}  // namespace game
