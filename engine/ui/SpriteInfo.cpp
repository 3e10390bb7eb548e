/*
 * Finds a sprite's pixel size by reading just the first 24 bytes of its file and caching the
 * answer by rooted key. Size resolves the path and keeps the cache, while ParsePngSize checks the
 * bytes and touches no shared state.
 */
#include "engine/ui/SpriteInfo.h"

#include <fstream>
#include <unordered_map>

#include "engine/data/Resources.h"

namespace engine {

namespace {

std::unordered_map<std::string, std::optional<Vec2>>& Cache() {
    static std::unordered_map<std::string, std::optional<Vec2>> cache;
    return cache;
}

// Each char goes through uint8_t first, since a signed char of 0x80 or more would smear ones over
// the higher bytes. Bytes 0, 0, 1, 0 give 256. The caller guarantees four bytes from `at`.
uint32_t BigEndian32(std::string_view s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

}  // namespace

std::optional<Vec2> SpriteInfo::ParsePngSize(std::string_view header) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The signature, then the IHDR chunk: length, type, width, height (big-endian).
    if (header.size() < 24 || header.substr(0, 8) != kSignature || header.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const uint32_t width = BigEndian32(header, 16), height = BigEndian32(header, 20);
    // PNG limits sides to 2^31 - 1; anything past a texture's size is a broken file.
    if (width == 0 || height == 0 || width > 65536 || height > 65536) return std::nullopt;
    return Vec2(static_cast<float>(width), static_cast<float>(height));
}

std::optional<Vec2> SpriteInfo::Size(std::string_view sprite) {
    auto& cache = Cache();
    const std::string key = Resources::RootedKey(sprite);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    const bool named = sprite.size() > 4 && sprite.substr(sprite.size() - 4) == ".png";
    const auto path = Resources::ResolvePath(sprite, named ? "" : ".png");
    std::optional<Vec2> size;
    if (path) {
        std::ifstream in(*path, std::ios::binary);
        char header[24] = {};
        in.read(header, sizeof header);
        // A short or unreadable file yields fewer than 24 bytes, which the parser rejects.
        size = ParsePngSize(std::string_view(header, static_cast<size_t>(in.gcount())));
    }
    // Failures are cached too, so a file added later is seen only after ClearCache.
    cache.emplace(key, size);
    return size;
}

void SpriteInfo::ClearCache() {
    Cache().clear();
}

}  // namespace engine
