#pragma once
// RGBA8 images: textures read from content (PNG and the other formats stb_image reads) and screenshots
// written as PNG.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ImageFile {
  public:
    /// Largest side accepted when loading, in pixels.
    static constexpr int MaxSide = 8192;

    int width = 0;
    int height = 0;
    /// width * height * 4 bytes, rows from the top.
    std::vector<uint8_t> rgba;

    /// A texture by resource path: the path as given when it names a file, else with ".png". None (logged)
    /// when refused, missing or unreadable.
    static std::optional<ImageFile> Load(std::string_view resourcePath);
    /// An image file by file-system path; none (logged) when unreadable.
    static std::optional<ImageFile> LoadFile(const std::string& path);
    /// Writes a PNG; false (logged) on failure. Parent folders are not created.
    bool WritePng(const std::string& path) const;
};

}  // namespace engine
