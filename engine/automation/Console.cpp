/*
 * Runs script lines against the runtime: Update reads a line, Run finds and calls its handler, and
 * the answer is either printed by Report or kept as the one pending wait. No further line is read
 * while a wait is pending, so commands run strictly in script order. Exceptions from handlers and
 * polls become failed answers, and a failed answer ends the run through Finish.
 */
#include "engine/automation/Console.h"

#include <functional>
#include <vector>

#include <cctype>
#include <exception>

#include "engine/automation/BuiltinCommands.h"
#include "engine/automation/CommandContext.h"

namespace engine {

namespace {
std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// A command must never take the game down with it, whatever the script asked.
template <typename F>
auto Guarded(F&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const std::exception& e) {
        // The error converts to whatever fn returns. For a poll that is a filled optional, so a
        // throwing poll counts as a final answer and does not keep the console waiting.
        return CommandResult::Error(std::string("internal error: ") + e.what());
    } catch (...) {
        return CommandResult::Error("internal error");
    }
}
}  // namespace

Console::Console(Runtime& runtime, ConsoleInput input, std::ostream& out)
    : runtime_(runtime), input_(std::move(input)), out_(out) {
    RegisterBuiltinCommands(*this);
}

void Console::Register(std::string name, std::string usage, Handler handler) {
    // Assigning through the subscript overwrites an existing entry, which is what lets a later
    // registration replace an earlier one; insert or emplace would keep the old one.
    commands_[std::move(name)] = Command{std::move(usage), std::move(handler)};
}

bool Console::HasCommand(std::string_view name) const {
    return commands_.find(name) != commands_.end();
}

std::vector<std::string> Console::CommandNames() const {
    std::vector<std::string> names;
    for (const auto& [name, command] : commands_)
        names.push_back(name);
    return names;
}

void Console::Update() {
    while (!finished_) {
        if (pending_) {
            const std::optional<CommandResult> answer = Guarded([&] { return pending_->poll(); });
            if (!answer) return;  // still waiting: let a frame pass
            // The wait is taken out of pending_ before its answer is handled, as the answer may
            // put a new wait there.
            Pending done = std::move(*pending_);
            pending_.reset();
            // A wait may answer with another wait. The new poll takes over under the same line
            // number and text, so the final report still names the original command, and it is
            // asked at once, without a frame in between.
            if (answer->status() == CommandResult::Status::Waiting) {
                pending_ = Pending{done.line, std::move(done.text), answer->poll()};
                continue;
            }
            if (!Report(done.line, done.text, *answer)) return;
            continue;
        }
        std::string raw;
        int line = 0;
        if (!input_.Next(raw, line)) {
            Finish(0);
            return;
        }
        const std::string text = Trimmed(raw);
        // This tests the trimmed text, so an indented # is a comment too. The input has already
        // counted the line, so skipping it does not shift later numbers.
        if (text.empty() || text.front() == '#') continue;
        CommandResult result = Run(line, text);
        if (result.status() == CommandResult::Status::Waiting) {
            // Polled at once: a wait that is already over ("frames 0") needs no frame.
            pending_ = Pending{line, text, result.poll()};
            continue;
        }
        if (!Report(line, text, result)) return;
    }
}

CommandResult Console::Run(int line, const std::string& text) {
    // The usage text is known only once the command is found, so this first context serves to
    // split off the name, and the handler gets a second one with the usage filled in.
    CommandContext probe(*this, runtime_, line, text, {});
    auto it = commands_.find(probe.Name());
    if (it == commands_.end())
        return CommandResult::Error("unknown command '" + probe.Name() + "' (try help)");
    // Copied: a handler may register commands, replacing itself.
    const Command command = it->second;
    CommandContext context(*this, runtime_, line, text, command.usage);
    return Guarded([&] { return command.handler(context); });
}

bool Console::Report(int line, const std::string& text, const CommandResult& result) {
    const std::string number = std::to_string(line);
    switch (result.status()) {
        case CommandResult::Status::Ok:
            // std::endl flushes, so whoever reads the stream sees each answer as soon as it is
            // given.
            out_ << "ok " << number << ' ' << text << (result.text().empty() ? "" : " ") << result.text()
                 << std::endl;
            return true;
        case CommandResult::Status::Unavailable:
            out_ << "unavailable " << number << ' ' << text << std::endl;
            return true;
        case CommandResult::Status::Quit:
            out_ << "ok " << number << ' ' << text << std::endl;
            Finish(result.code());
            return false;
        case CommandResult::Status::Failed:
            out_ << "FAIL line " << number << ": " << text << result.text() << std::endl;
            failedLine_ = line;
            Finish(1);
            return false;
        // Update turns waiting answers into pending_ before it calls Report, so this case has
        // nothing to print.
        case CommandResult::Status::Waiting:
            break;
    }
    return true;
}

void Console::Finish(int code) {
    finished_ = true;
    exitCode_ = code;
    pending_.reset();
}

namespace {
std::vector<std::function<void(Console&)>>& Providers() {
    // A static inside the function is built on first use, so providers can be added during the
    // static initialisation of other source files, whatever its order.
    static std::vector<std::function<void(Console&)>> providers;
    return providers;
}
}  // namespace

void Console::AddCommandProvider(std::function<void(Console&)> provider) {
    // An empty std::function is dropped here because calling it later would throw.
    if (provider) Providers().push_back(std::move(provider));
}

void Console::RegisterProvidedCommands() {
    // Providers run in the order they were added, so when two register the same command name the
    // later one wins.
    for (const auto& provider : Providers())
        provider(*this);
}

}  // namespace engine
