#pragma once
// Where the script console's lines come from: a script read whole at the start, or a stream (standard input)
// read a line at a time as the console asks for it.

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ConsoleInput {
  public:
    /// No lines at all.
    ConsoleInput() = default;
    /// The lines of a script file; none, with the reason in `error`, when it cannot be read.
    static std::optional<ConsoleInput> FromFile(const std::string& path, std::string* error = nullptr);
    /// The lines of `text` (a script held in memory).
    static ConsoleInput FromText(std::string_view text);
    /// Lines read from `in` when asked for (blocking); `in` is not owned and must outlive the input.
    static ConsoleInput FromStream(std::istream& in);

    /// The next line (without its line break) and its number from 1; false at the end of the input.
    bool Next(std::string& line, int& number);

  private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
    std::istream* stream_ = nullptr;
    int number_ = 0;
};

}  // namespace engine
