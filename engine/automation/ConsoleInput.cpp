/*
 * Hands out script lines with a running number, either from lines split in advance or from a
 * stream read on demand; a set stream_ selects the stream. Blank lines are counted too, so the
 * numbers match the script.
 */
#include "engine/automation/ConsoleInput.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
void StripLineEnd(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
}
}  // namespace

std::optional<ConsoleInput> ConsoleInput::FromFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The check is on the file and not on the string stream: an empty file makes the insertion
    // fail on text, yet it is a valid script without lines.
    if (in.bad()) {
        if (error) *error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    return FromText(text.str());
}

ConsoleInput ConsoleInput::FromText(std::string_view text) {
    ConsoleInput input;
    // Editors may save a byte order mark; it is not part of the first command.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        StripLineEnd(line);
        input.lines_.push_back(std::move(line));
        // A last line without a line break is kept, and a final break adds no empty line: "a\nb"
        // and "a\nb\n" both give two lines.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return input;
}

ConsoleInput ConsoleInput::FromStream(std::istream& in) {
    ConsoleInput input;
    input.stream_ = &in;
    return input;
}

bool ConsoleInput::Next(std::string& line, int& number) {
    if (stream_) {
        if (!std::getline(*stream_, line)) return false;
        StripLineEnd(line);
    } else {
        if (next_ >= lines_.size()) return false;
        line = lines_[next_++];
    }
    number = ++number_;
    return true;
}

}  // namespace engine
