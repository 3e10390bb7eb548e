/*
 * Splits a command line once, in the constructor, into a name and arguments, and notes where each
 * word ended. Arg hands out the split words, while Rest goes back to the stored line through those
 * offsets, so its text keeps inner spaces and quotes.
 */
#include "engine/automation/CommandContext.h"

#include <cctype>

#include "engine/automation/CommandResult.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
bool IsSpace(char c) {
    // The cast matters: std::isspace is undefined for negative values, which bytes of non-ASCII
    // text can be where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}
}  // namespace

CommandContext::CommandContext(Console& console, Runtime& runtime, int line, std::string text,
                               std::string usage)
    : console_(console), runtime_(runtime), line_(line), text_(std::move(text)), usage_(std::move(usage)) {
    size_t i = 0;
    bool first = true;
    while (i < text_.size()) {
        while (i < text_.size() && IsSpace(text_[i]))
            ++i;
        if (i >= text_.size()) break;
        std::string word;
        if (text_[i] == '"') {
            const size_t close = text_.find('"', i + 1);
            // An unclosed quote takes the rest of the line. A quote opens a word only at its
            // start: a"b stays one word, while "a"b gives the two words a and b.
            const size_t end = close == std::string::npos ? text_.size() : close;
            word = text_.substr(i + 1, end - i - 1);
            i = close == std::string::npos ? text_.size() : close + 1;
        } else {
            const size_t start = i;
            while (i < text_.size() && !IsSpace(text_[i]))
                ++i;
            word = text_.substr(start, i - start);
        }
        if (first) {
            name_ = std::move(word);
            nameEnd_ = i;
            first = false;
        } else {
            args_.push_back(std::move(word));
            argEnds_.push_back(i);
        }
    }
}

const std::string& CommandContext::Arg(size_t i) const {
    static const std::string empty;
    return i < args_.size() ? args_[i] : empty;
}

std::string CommandContext::Rest(size_t n) const {
    // With n equal to the argument count this goes on and returns the empty tail; only a larger n
    // stops here.
    if (n > argEnds_.size()) return {};
    // For "set Lamp GameObject.name Big Lamp", Rest(2) starts after GameObject.name and returns
    // "Big Lamp".
    const size_t start = n == 0 ? nameEnd_ : argEnds_[n - 1];
    return std::string(Trim(std::string_view(text_).substr(start)));
}

CommandResult CommandContext::Usage() const {
    return CommandResult::Error("usage: " + name_ + (usage_.empty() ? "" : " " + usage_));
}

GameObject* CommandContext::FindObject(std::string_view path) const {
    return runtime_.FindByPath(path);
}

std::string CommandContext::FullPath(const GameObject& go) {
    const Scene* scene = go.GetScene();
    return scene ? scene->Name() + "/" + go.Path() : go.Path();
}

}  // namespace engine
