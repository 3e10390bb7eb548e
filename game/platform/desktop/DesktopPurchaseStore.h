#pragma once
// The desktop stand-in of the store: every purchase asks in a confirm/cancel dialog (DesktopPurchaseDialog);
// the catalogue's titles and prices come from the delivered product list of the channel; the purchased list
// is kept in desktop-store.json in the data folder (in memory without one), and the launch restore, which
// ends with the catalogue's load, hands it back to a game whose own records were lost. Answers come on a
// later frame, as a real store's do.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/platform/PurchaseService.h"
#include "game/platform/QZApplication.h"
#include "game/platform/desktop/DesktopPlatformSettings.h"

namespace game {

class DesktopPurchaseDialog;

class DesktopPurchaseStore : public PurchaseService {
  public:
    explicit DesktopPurchaseStore(const DesktopPlatformSettings& settings);
    ~DesktopPurchaseStore() override;

    void Buy(const std::string& productId, BuyCallback done) override;
    std::vector<std::string> PurchasedProductIds() const override;
    bool IsBuying() const override;
    void RestorePurchases() override;
    bool IsNoAds() const override;
    bool IsCatalogueReady() const override;
    std::optional<std::string> LocalizedPrice(const std::string& productId) const override;
    std::optional<std::string> LocalizedTitle(const std::string& productId) const override;
    /// The product's description in the catalogue, none when it does not know the product.
    std::optional<std::string> LocalizedDescription(const std::string& productId) const;

    /// Starts loading the catalogue (ready after the settings' delay, and the launch restore ends with it);
    /// the first use of the store does it.
    void StartLoading() const;

    /* CONTROLS (the console's iap-* commands and tests) */
    /// Confirms the open dialog; false when none is open.
    bool Confirm();
    /// Cancels the open dialog; false when none is open.
    bool Cancel();
    /// The product of the open dialog, empty when none is open.
    std::string PendingProduct() const;

    /// The file of the purchased list.
    static constexpr const char* FileName = "desktop-store.json";

  private:
    const QZApplication::IapProduct* Find(const std::string& productId) const;
    void LoadPurchased();
    void SavePurchased() const;
    void Answer(const std::string& productId, bool confirmed);
    static void Later(std::function<void()> fn);

    DesktopPlatformSettings settings_;
    // The catalogue loads on first use, which may be a query.
    mutable std::vector<QZApplication::IapProduct> catalogue_;
    mutable bool loading_ = false;
    mutable bool ready_ = false;
    std::vector<std::string> purchased_;
    engine::Ref<DesktopPurchaseDialog> dialog_;
    BuyCallback pending_;
    engine::Connection dialogAnswered_;
};

}  // namespace game
