#include "engine/data/Json.h"

#include <exception>
#include <string>

namespace engine {
namespace {

// Byte offset where `text` opens its (MaxJsonNesting + 1)th level, or npos. Brackets inside strings do not
// count; everything else about the text is left to the parser.
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxJsonNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (const size_t at = TooDeepAt(text); at != std::string_view::npos) {
        if (error) {
            *error = "nested deeper than " + std::to_string(MaxJsonNesting) + " levels at byte " +
                     std::to_string(at);
        }
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

std::string DumpJson(const Json& value) {
    try {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        // Only an allocation failure is left once bad UTF-8 is replaced.
        return "null";
    }
}

}  // namespace engine
