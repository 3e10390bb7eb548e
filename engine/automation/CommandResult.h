#pragma once
// What a script console command answers, and so what the console prints for it.

#include <functional>
#include <optional>
#include <string>

namespace engine {

class CommandResult {
  public:
    enum class Status { Ok, Failed, Unavailable, Waiting, Quit };
    /// Asked before each frame while a command waits: none to keep waiting, else the final answer.
    using Poll = std::function<std::optional<CommandResult>()>;

    /// Success: "ok LINE COMMAND[ DETAIL]" (a detail such as "= 2.5" or "absent").
    static CommandResult Ok(std::string detail = {});
    /// A failed expectation: "FAIL line LINE: COMMAND got ACTUAL".
    static CommandResult Got(std::string actual);
    /// A command that could not do its work (no such object, bad arguments): "FAIL line LINE: COMMAND:
    /// REASON".
    static CommandResult Error(std::string reason);
    /// A command that nothing in this build serves yet: "unavailable LINE COMMAND"; not a failure.
    static CommandResult Unavailable();
    /// Ends the run with `code` as the exit code.
    static CommandResult Quit(int code);
    /// Lets frames pass: `poll` is called before each later frame until it gives the final answer.
    static CommandResult Wait(Poll poll);

    /// What kind of answer this is.
    Status status() const { return status_; }
    /// The detail of Ok, the failure text of Got and Error (" got ACTUAL", ": REASON").
    const std::string& text() const { return text_; }
    /// The exit code of Quit.
    int code() const { return code_; }
    /// The poll of Wait.
    const Poll& poll() const { return poll_; }

  private:
    CommandResult(Status status, std::string text) : status_(status), text_(std::move(text)) {}

    Status status_;
    std::string text_;
    int code_ = 0;
    Poll poll_;
};

}  // namespace engine
