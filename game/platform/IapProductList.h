#pragma once
// The store's product list "productInfo.json": a JSON array of objects with the string members "price",
// "title", "productId" and "description". A copy is delivered with the game per channel
// (ChannelProfile/<channel>/productInfo.json under the content folder); the Java side's fetched prices are
// kept in ChannelProfile/productInfo.json under the persistent data folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/QZApplication.h"

namespace game {

class IapProductList {
  public:
    using Product = QZApplication::IapProduct;

    /// The file's name.
    static constexpr const char* FileName = "productInfo.json";
    /// The separator of the Java side's product text.
    static constexpr std::string_view Separator = "#%#";

    /// Parses a product list; none when the text is not a JSON array of objects. Missing or non-text
    /// members read as empty.
    static std::optional<std::vector<Product>> Parse(std::string_view text);
    /// The list as JSON text (UTF-8; invalid bytes replaced).
    static std::string ToJson(const std::vector<Product>& products);
    /// Same number of products with the same ids in the same order.
    static bool SameProducts(const std::vector<Product>& a, const std::vector<Product>& b);

    /// The list to use: the fetched file at `fetchedPath` when it parses and matches `delivered` (it is
    /// deleted otherwise), else `delivered`. None when neither exists.
    static std::optional<std::vector<Product>> Load(const std::optional<std::vector<Product>>& delivered,
                                                    const std::string& fetchedPath);
    /// Applies the Java side's text (groups of product id, price, title and description separated by "#%#")
    /// to the delivered list: every product with a group's id takes its price, title and description. The
    /// result is written to `fetchedPath` (whole or not at all). False (logged) when there is no delivered
    /// list or the file cannot be written.
    static bool ApplyUpdate(const std::optional<std::vector<Product>>& delivered, std::string_view text,
                            const std::string& fetchedPath);

    /// "ChannelProfile/<channel>/productInfo.json": the delivered copy's resource path.
    static std::string DeliveredPath(QZApplication::Channel channel);
    /// The delivered copy for `channel`, none when it is missing or malformed (logged).
    static std::optional<std::vector<Product>> ReadDelivered(QZApplication::Channel channel);
    /// The fetched file's path in the persistent "ChannelProfile" folder (made when missing); empty when the
    /// game has no persistent data folder.
    static std::string FetchedPath();
};

}  // namespace game
