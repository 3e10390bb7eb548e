/*
 * Plays the part of a store: it loads a catalogue, asks about each purchase in a dialog and
 * remembers what was bought. Buy opens the dialog and parks the caller's callback; the dialog's
 * event comes back through Answer, which records the purchase, saves it and passes the result on a
 * frame later. One purchase can be open at a time. The catalogue's entries are read as soon as
 * loading starts, but count as ready only after a delay, when the launch restore also finishes.
 */
#include "game/platform/desktop/DesktopPurchaseStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Json.h"
#include "game/platform/IapProductList.h"
#include "game/platform/desktop/DesktopHost.h"
#include "game/platform/desktop/DesktopPurchaseDialog.h"

namespace game {

namespace {

// Matches by substring and by case: "pack_noads_1" counts, "NoAds" does not. One matching purchase
// is enough for IsNoAds.
bool MeansNoAds(const std::string& productId) {
    for (const char* word : {"noads", "goodpackage", "superpackage"}) {
        if (productId.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

DesktopPurchaseStore::DesktopPurchaseStore(const DesktopPlatformSettings& settings) : settings_(settings) {
    LoadPurchased();
}

DesktopPurchaseStore::~DesktopPurchaseStore() = default;

// Runs fn on the next frame, so callers never get an answer from inside their own call. Without a
// runtime or a host there is nothing to schedule on, and fn is dropped.
void DesktopPurchaseStore::Later(std::function<void()> fn) {
    engine::Runtime* rt = engine::Runtime::Current();
    DesktopHost* host = DesktopHost::Get();
    if (rt == nullptr || host == nullptr) return;
    rt->scheduler().NextFrame(host, std::move(fn));
}

void DesktopPurchaseStore::StartLoading() const {
    if (loading_) return;
    engine::Runtime* rt = engine::Runtime::Current();
    DesktopHost* host = DesktopHost::Get();
    if (rt == nullptr || host == nullptr) return;
    // Set only once the runtime and the host are found, so a call made too early leaves the load
    // to be started by the next one.
    loading_ = true;
    // With no list to read the catalogue stays empty, yet it still becomes ready after the delay;
    // Buy then answers "unknown product".
    if (auto list = IapProductList::ReadDelivered(QZApplication::ParseChannel(settings_.channel)))
        catalogue_ = *list;
    rt->scheduler().Delay(
        host, settings_.readyDelaySeconds,
        [this] {
            // Set before the event is raised, so listeners that ask for prices at once already get
            // them.
            ready_ = true;
            // Only the query that started the load was const; the store never is.
            auto* store = const_cast<DesktopPurchaseStore*>(this);
            store->catalogueReady.Raise();
            // The launch restore comes back with the catalogue: what desktop-store.json holds is what the
            // player owns.
            engine::Log::Info("DesktopPurchaseStore: launch restore, " + std::to_string(purchased_.size()) +
                              " purchase(s)");
            store->FinishLaunchRestore(true);
        },
        engine::TimeKind::Real);
}

// The pointer leads into catalogue_, which is assigned once, when loading starts; a later
// reassignment would leave it dangling.
const QZApplication::IapProduct* DesktopPurchaseStore::Find(const std::string& productId) const {
    for (const auto& p : catalogue_) {
        if (p.productId == productId) return &p;
    }
    return nullptr;
}

void DesktopPurchaseStore::Buy(const std::string& productId, BuyCallback done) {
    // Must come before the lookup, because it fills the catalogue. A purchase can therefore open
    // its dialog before the catalogue counts as ready.
    StartLoading();
    // Holds its own copies of the id and the callback, since the report goes out after Buy has
    // returned.
    auto fail = [this, productId, done](std::string reason) {
        engine::Log::Info("DesktopPurchaseStore: " + productId + " not bought: " + reason);
        Later([productId, done, reason] {
            if (done) done(productId, false, reason);
        });
    };
    if (dialog_.GetAlive() != nullptr) return fail("another purchase is in progress");
    const QZApplication::IapProduct* product = Find(productId);
    if (product == nullptr) return fail("unknown product");
    DesktopPurchaseDialog* dialog = DesktopPurchaseDialog::Open(productId, product->title, product->price);
    if (dialog == nullptr) return fail("no screen to ask on");
    dialog_ = dialog;
    // No path below uses fail or done again, so the callback can be moved.
    pending_ = std::move(done);
    dialogAnswered_ = dialog->answered.Connect([this](const std::string& id, bool ok) { Answer(id, ok); });
}

// The productId passed in is the dialog's own string; it outlives the reset below because the
// dialog is destroyed only at the end of the frame.
void DesktopPurchaseStore::Answer(const std::string& productId, bool confirmed) {
    dialogAnswered_.Disconnect();
    dialog_.Reset();
    BuyCallback done = std::move(pending_);
    // Moving from a callback does not promise to leave it empty, so it is cleared explicitly.
    pending_ = nullptr;
    // Buying an owned product again still reports success, but the list gets no duplicate and the
    // file is not rewritten.
    if (confirmed && std::find(purchased_.begin(), purchased_.end(), productId) == purchased_.end()) {
        purchased_.push_back(productId);
        SavePurchased();
    }
    engine::Log::Info("DesktopPurchaseStore: " + productId + (confirmed ? " bought" : " cancelled"));
    Later([productId, done, confirmed] {
        if (done) done(productId, confirmed, confirmed ? std::string() : std::string("cancelled"));
    });
}

bool DesktopPurchaseStore::Confirm() {
    DesktopPurchaseDialog* dialog = dialog_.GetAlive();
    if (dialog == nullptr) return false;
    dialog->Confirm();
    return true;
}

bool DesktopPurchaseStore::Cancel() {
    DesktopPurchaseDialog* dialog = dialog_.GetAlive();
    if (dialog == nullptr) return false;
    dialog->Cancel();
    return true;
}

std::string DesktopPurchaseStore::PendingProduct() const {
    const DesktopPurchaseDialog* dialog = dialog_.GetAlive();
    return dialog ? dialog->productId : std::string();
}

bool DesktopPurchaseStore::IsBuying() const {
    return dialog_.GetAlive() != nullptr;
}

std::vector<std::string> DesktopPurchaseStore::PurchasedProductIds() const {
    return purchased_;
}

void DesktopPurchaseStore::RestorePurchases() {
    StartLoading();
    // Reports success without touching the purchased list, which has been complete since the
    // constructor read it.
    Later([this] { restoreFinished.Raise(true); });
}

bool DesktopPurchaseStore::IsNoAds() const {
    return std::any_of(purchased_.begin(), purchased_.end(), MeansNoAds);
}

bool DesktopPurchaseStore::IsCatalogueReady() const {
    StartLoading();
    return ready_;
}

std::optional<std::string> DesktopPurchaseStore::LocalizedPrice(const std::string& productId) const {
    const auto* p = Find(productId);
    // An entry may be found before the delay is over, so ready_ is checked too. Unlike
    // IsCatalogueReady, this query does not start the load: until something else does, the result
    // is none.
    return p && ready_ ? std::optional<std::string>(p->price) : std::nullopt;
}

std::optional<std::string> DesktopPurchaseStore::LocalizedTitle(const std::string& productId) const {
    const auto* p = Find(productId);
    return p && ready_ ? std::optional<std::string>(p->title) : std::nullopt;
}

std::optional<std::string> DesktopPurchaseStore::LocalizedDescription(const std::string& productId) const {
    const auto* p = Find(productId);
    return p && ready_ ? std::optional<std::string>(p->description) : std::nullopt;
}

void DesktopPurchaseStore::LoadPurchased() {
    if (settings_.dataDir.empty()) return;
    const std::filesystem::path path = std::filesystem::path(settings_.dataDir) / FileName;
    std::ifstream in(path, std::ios::binary);
    // A missing file is the normal first launch and passes silently; only a file with the wrong
    // content earns the warning below.
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    const auto json = engine::ParseJson(text.str());
    if (!json || !json->is_object() || !json->contains("purchased") || !(*json)["purchased"].is_array()) {
        engine::Log::Warning(path.string() + " is not a purchase record; starting with no purchases");
        return;
    }
    for (const auto& id : (*json)["purchased"]) {
        // Bad entries are skipped one by one: ["a", "", 3] loads just "a".
        if (id.is_string() && !id.get<std::string>().empty()) purchased_.push_back(id.get<std::string>());
    }
}

void DesktopPurchaseStore::SavePurchased() const {
    if (settings_.dataDir.empty()) return;
    namespace fs = std::filesystem;
    const fs::path path = fs::path(settings_.dataDir) / FileName;
    // The record is written beside the real file and then renamed over it, so a write that fails
    // here leaves the previous purchases in place.
    const fs::path temporary = path.string() + ".tmp";
    engine::Json record = {{"purchased", purchased_}};
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << engine::DumpJson(record);
        if (!out) {
            engine::Log::Error("cannot write " + temporary.string());
            return;
        }
    }
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing, so the purchase in memory
    // still goes through.
    fs::rename(temporary, path, ec);
    if (ec) engine::Log::Error("cannot write " + path.string() + ": " + ec.message());
}

}  // namespace game
