#pragma once
// The game's command line: a table of options, each knowing how to store its value in AppOptions.

#include <functional>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"

namespace engine {

class CommandLine {
  public:
    /// Stores an option's value (empty for a flag) in the options; false with `error` set for a bad value.
    using Apply = std::function<bool(AppOptions& options, const std::string& value, std::string& error)>;

    /// One row of the table.
    struct Option {
        std::string name;      // "--seed"
        std::string argument;  // "N"; empty for a flag
        std::string help;      // one line for --help
        Apply apply;
    };

    /// The result of Parse(): the options, or the one-line message naming what is wrong.
    struct Result {
        AppOptions options;
        std::string error;
        bool Ok() const { return error.empty(); }
    };

    /// The engine's options (--headless, --script, --console, --data-dir, --seed, --date, --scene, --frames,
    /// --content, --screenshot, the desktop stand-ins' --ads, --sdk-level and --sdk-ready, --help,
    /// --version).
    CommandLine();

    /// Adds an option, or replaces the one with the same name.
    void Add(Option option);
    /// Reads the arguments after the program name. "--name VALUE" and "--name=VALUE" both work; an unknown
    /// option, a missing or bad value, or a stray argument is an error.
    Result Parse(const std::vector<std::string>& args) const;
    Result Parse(int argc, const char* const* argv) const;
    /// The --help text, one line per option.
    std::string HelpText() const;

  private:
    const Option* FindOption(const std::string& name) const;
    std::vector<Option> options_;
};

}  // namespace engine
