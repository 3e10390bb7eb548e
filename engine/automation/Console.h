#pragma once
// The script console: automation commands run against the live game, driven by the frame loop.
//
// The loop calls Update() before every frame. Update runs commands from the input until one needs frames to
// pass (wait, frames, load, tap), the input ends or the run ends, then returns; a waiting command is asked
// again before the next frame. Input that commands give (keys, the stick, taps) is the next frame's input and
// is acted on in its input phase, like the window's. The same console serves the headless loop, the window
// loop and the developer overlay.
//
// Output, one line per command, on the console's stream:
//   ok LINE COMMAND[ DETAIL]           "ok 12 get GameScene/Site/JunkYard1 Mover.speed = 2.5"
//   unavailable LINE COMMAND           a command nothing in this build serves yet (not a failure)
//   FAIL line LINE: COMMAND got VALUE  a failed expectation
//   FAIL line LINE: COMMAND: REASON    an unknown command, bad arguments, a missing object
// Blank lines and lines starting with # are comments and print nothing. The first failure ends the run with
// exit code 1, `quit [CODE]` ends it with CODE, and the end of the input ends it with 0.

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/AutomationFwd.h"
#include "engine/automation/CommandResult.h"
#include "engine/automation/ConsoleInput.h"

namespace engine {

class Runtime;

class Console {
  public:
    using Handler = std::function<CommandResult(CommandContext&)>;

    /// A console with the built-in commands that reads `input` and writes to `out`. The runtime and the
    /// stream are not owned and must outlive the console.
    Console(Runtime& runtime, ConsoleInput input, std::ostream& out);

    /// Adds a command, or replaces one with the same name (so a service can take over `stick` from the
    /// "unavailable" stand-in). `usage` lists its arguments as errors and `help` show them ("OBJECT X Y Z").
    void Register(std::string name, std::string usage, Handler handler);

    /// Adds a provider that registers commands on every console made from now on (services and the game
    /// add theirs at start-up; the app runs them when it makes its console).
    static void AddCommandProvider(std::function<void(Console&)> provider);
    /// Runs every provider on this console.
    void RegisterProvidedCommands();
    /// True when a command of this name is registered.
    bool HasCommand(std::string_view name) const;
    /// Names of every command, sorted.
    std::vector<std::string> CommandNames() const;

    /// Runs commands until one needs frames to pass or the run ends. Call before each frame.
    void Update();
    /// True once the input has ended, `quit` ran or a command failed; Update() then does nothing.
    bool Finished() const { return finished_; }
    /// 0 at the end of the input, the code given to `quit`, 1 after a failure.
    int ExitCode() const { return exitCode_; }
    /// Line number of the command that failed, 0 when none did.
    int FailedLine() const { return failedLine_; }
    /// The runtime the commands act on.
    Runtime& runtime() const { return runtime_; }

  private:
    struct Command {
        std::string usage;
        Handler handler;
    };
    struct Pending {
        int line;
        std::string text;
        CommandResult::Poll poll;
    };

    CommandResult Run(int line, const std::string& text);
    // Prints the answer of a finished command; false when it ended the run.
    bool Report(int line, const std::string& text, const CommandResult& result);
    void Finish(int code);

    Runtime& runtime_;
    ConsoleInput input_;
    std::ostream& out_;
    std::map<std::string, Command, std::less<>> commands_;
    std::optional<Pending> pending_;
    bool finished_ = false;
    int exitCode_ = 0;
    int failedLine_ = 0;
};

}  // namespace engine
