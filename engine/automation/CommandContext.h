#pragma once
// One script console command line as its handler sees it: the words, the raw rest of the line, and the
// runtime.

#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/AutomationFwd.h"

namespace engine {

class GameObject;
class Runtime;

class CommandContext {
  public:
    /// Splits `text` (a trimmed command line) into the command name and its arguments. A word in double
    /// quotes ("Main Camera") is one argument without its quotes.
    CommandContext(Console& console, Runtime& runtime, int line, std::string text, std::string usage);

    /// The console running the command.
    Console& console() const { return console_; }
    /// The runtime the command acts on.
    Runtime& runtime() const { return runtime_; }
    /// Line number in the input, from 1.
    int Line() const { return line_; }
    /// The whole command line as written.
    const std::string& Text() const { return text_; }
    /// The command name (the first word).
    const std::string& Name() const { return name_; }
    /// Number of arguments after the name.
    size_t ArgCount() const { return args_.size(); }
    /// Argument `i` (from 0, after the name); empty past the end.
    const std::string& Arg(size_t i) const;
    /// The text after the first `n` arguments, exactly as written but trimmed: VALUE and TEXT arguments that
    /// may hold spaces and quotes.
    std::string Rest(size_t n) const;
    /// The answer to bad arguments: an error showing the command's usage.
    CommandResult Usage() const;
    /// The object a script names: a path from a scene ("GameScene/Site/JunkYard1"), a path from a root or
    /// from a uniquely named object ("WashFactory1/BuyTrigger"), or a unique object name. Null when there is
    /// none.
    GameObject* FindObject(std::string_view path) const;
    /// The path a script would use to name `go` unambiguously: its scene's name, then the path from the root.
    static std::string FullPath(const GameObject& go);

  private:
    Console& console_;
    Runtime& runtime_;
    int line_;
    std::string text_;
    std::string usage_;
    std::string name_;
    std::vector<std::string> args_;
    size_t nameEnd_ = 0;           // offset in text_ just past the name
    std::vector<size_t> argEnds_;  // offset in text_ just past each argument
};

}  // namespace engine
