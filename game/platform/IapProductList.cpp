/*
 * Reads, merges and stores the product list, choosing between the delivered copy and one with
 * fetched prices. ApplyUpdate overlays the Java side's text on the delivered list and writes the
 * result to the fetched path; a later Load parses that file and uses it only while its ids still
 * match the delivered ones. ReadDelivered and FetchedPath supply the two inputs of both calls. The
 * delivered list therefore decides which products exist and in what order, and the fetched file
 * only changes their texts.
 */
#include "game/platform/IapProductList.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "game/platform/QZUtils.h"

namespace game {

namespace {

std::string Member(const engine::Json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// None means the file could not be opened; an empty file gives an empty string instead.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text goes to a neighbouring .tmp file that then takes the final name by rename, so a
// half-written text never stands under the real path.
bool WriteWhole(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    const std::string temporary = path + ".tmp";
    {
        // Truncation discards what an interrupted earlier write may have left. The inner scope
        // closes the stream before the rename, which some systems refuse for an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Output is buffered, so a full disk may only show in the stream state after the flush.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) fs::remove(temporary, ec);
    return !ec;
}

// Keeps empty pieces: "a#%#b#%#" gives "a", "b" and "", and an empty text gives one empty piece.
// The separator must not be empty, or start would stop advancing.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

}  // namespace

std::optional<std::vector<IapProductList::Product>> IapProductList::Parse(std::string_view text) {
    const auto json = engine::ParseJson(text);
    if (!json || !json->is_array()) return std::nullopt;
    std::vector<Product> products;
    for (const engine::Json& item : *json) {
        // One element that is not an object rejects the whole list, so callers never get a partial
        // one.
        if (!item.is_object()) return std::nullopt;
        // The product is filled by position, so this order has to follow the member order of
        // IapProduct.
        products.push_back({Member(item, "price"), Member(item, "title"), Member(item, "productId"),
                            Member(item, "description")});
    }
    return products;
}

std::string IapProductList::ToJson(const std::vector<Product>& products) {
    engine::Json list = engine::Json::array();
    for (const Product& p : products) {
        list.push_back({{"price", p.price},
                        {"title", p.title},
                        {"productId", p.productId},
                        {"description", p.description}});
    }
    return engine::DumpJson(list);
}

// Price, title and description are left out of the comparison because they are what an update
// changes.
bool IapProductList::SameProducts(const std::vector<Product>& a, const std::vector<Product>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].productId != b[i].productId) return false;
    }
    return true;
}

std::optional<std::vector<IapProductList::Product>> IapProductList::Load(
    const std::optional<std::vector<Product>>& delivered, const std::string& fetchedPath) {
    if (!fetchedPath.empty()) {
        // A missing fetched file is the normal case before the first update and falls through
        // without a log entry.
        if (const auto text = ReadFile(fetchedPath)) {
            auto fetched = Parse(*text);
            if (fetched && delivered && SameProducts(*fetched, *delivered)) return fetched;
            // A fetched list that no longer matches the delivered one is stale (the game was updated).
            std::error_code ec;
            std::filesystem::remove(fetchedPath, ec);
            engine::Log::Warning(
                "productInfo.json: the fetched list does not match the delivered one; removed");
        }
    }
    return delivered;
}

bool IapProductList::ApplyUpdate(const std::optional<std::vector<Product>>& delivered, std::string_view text,
                                 const std::string& fetchedPath) {
    if (!delivered) {
        engine::Log::Error("callback_updateProductIdentifiers: no delivered product list to update");
        return false;
    }
    // Starting from the delivered list, not the last fetched one, keeps ids and order matching for
    // Load. A product the text omits goes back to its delivered price.
    std::vector<Product> products = *delivered;
    // Four fields that each end with a separator split into five pieces, the last one empty;
    // dropping it leaves one whole group.
    std::vector<std::string> pieces = Split(text, Separator);
    // The text ends with a separator: its last piece is empty.
    if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    if (pieces.size() % 4 != 0) {
        engine::Log::Warning("callback_updateProductIdentifiers: " + std::to_string(pieces.size() % 4) +
                             " trailing pieces ignored");
    }
    // Nine pieces give groups at 0 and 4, and piece 8 is ignored. The inner loop does not stop at
    // a match, so entries sharing an id are all updated; an unknown id changes nothing, and a
    // repeated group overrides the earlier one.
    for (size_t i = 0; i + 3 < pieces.size(); i += 4) {
        for (Product& p : products) {
            if (p.productId != pieces[i]) continue;
            p.price = pieces[i + 1];
            p.title = pieces[i + 2];
            p.description = pieces[i + 3];
        }
    }
    if (fetchedPath.empty()) {
        engine::Log::Warning("callback_updateProductIdentifiers: no persistent data folder; prices not kept");
        return false;
    }
    if (!WriteWhole(fetchedPath, ToJson(products))) {
        engine::Log::Error("callback_updateProductIdentifiers: cannot write " + fetchedPath);
        return false;
    }
    return true;
}

std::string IapProductList::DeliveredPath(QZApplication::Channel channel) {
    return "ChannelProfile/" + QZApplication::ChannelName(channel) + "/" + FileName;
}

std::optional<std::vector<IapProductList::Product>> IapProductList::ReadDelivered(
    QZApplication::Channel channel) {
    const std::string path = DeliveredPath(channel);
    const std::string text = QZUtils::ReadStreamingAssets(path);
    // Empty text returns none without a log entry here; only text that fails to parse is reported
    // below.
    if (text.empty()) return std::nullopt;
    auto products = Parse(text);
    if (!products) engine::Log::Error(path + " is not a product list");
    return products;
}

std::string IapProductList::FetchedPath() {
    const std::string data = QZUtils::PersistentDataPath();
    if (data.empty()) return {};
    const std::filesystem::path dir = std::filesystem::path(data) / "ChannelProfile";
    std::error_code ec;
    // The folder has to exist before WriteWhole can create its temporary file in it. An empty
    // result makes Load skip the fetched list and ApplyUpdate return false.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        engine::Log::Error("cannot make " + dir.string() + ": " + ec.message());
        return {};
    }
    return (dir / FileName).string();
}

}  // namespace game
