/*
 * Decodes image files into tightly packed RGBA8 pixels and writes such pixels as PNG, reporting
 * failure through the return value; Load only resolves a resource path and leaves the decoding to
 * LoadFile.
 */
#include "engine/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace engine {

std::optional<ImageFile> ImageFile::Load(std::string_view resourcePath) {
    if (resourcePath.empty()) return std::nullopt;
    std::optional<std::string> file = Resources::ResolvePath(resourcePath);
    if (!file) file = Resources::ResolvePath(resourcePath, ".png");
    if (!file) {
        Log::Warning("texture '" + std::string(resourcePath) + "' not found");
        return std::nullopt;
    }
    return LoadFile(*file);
}

std::optional<ImageFile> ImageFile::LoadFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // Reading the size from the header first turns an oversized image away before its pixels are
    // decoded.
    if (stbi_info(path.c_str(), &w, &h, &channels) == 0 || w <= 0 || h <= 0 || w > MaxSide || h > MaxSide) {
        Log::Warning("image '" + path + "' unreadable or too large");
        return std::nullopt;
    }
    // Asking for 4 channels makes stb_image expand grey and RGB files, while channels still
    // receives the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Warning("image '" + path +
                     "' unreadable: " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return std::nullopt;
    }
    ImageFile img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return img;
}

bool ImageFile::WritePng(const std::string& path) const {
    // The writer reads height rows of width * 4 bytes, so the buffer must match: 2 x 3 pixels need
    // exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) {
        Log::Error("screenshot " + path + " not written: empty image");
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Log::Error("screenshot " + path + " not written: cannot write the file");
        return false;
    }
    return true;
}

}  // namespace engine
