#pragma once
// UTF-8 decoding for text drawing and measurement.

#include <string>
#include <string_view>

namespace engine {

/// The code points of UTF-8 text. Malformed sequences (stray continuation bytes, overlong forms, surrogates,
/// values past U+10FFFF, truncated sequences) each decode to U+FFFD; never throws.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
