/*
 * Turns the program's arguments into an AppOptions through a table whose rows each carry their own
 * value parser. The constructor fills the table, and Add can extend it or replace a row before
 * Parse runs. Parse splits an argument into name and value, finds the row and lets its apply
 * function check and store the value, stopping at the first error. HelpText prints the same table,
 * so a new row shows up in both parsing and help.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

// Ignores the value it is handed, because Parse has already refused "--name=VALUE" for rows
// without an argument name.
CommandLine::Apply FlagOption(bool AppOptions::*member) {
    return [member](AppOptions& o, const std::string&, std::string&) {
        o.*member = true;
        return true;
    };
}

CommandLine::Apply TextOption(std::string AppOptions::*member) {
    return [member](AppOptions& o, const std::string& value, std::string& error) {
        // An empty string in AppOptions means the option was not given, so "--scene=" is refused
        // here rather than passing for the default.
        if (value.empty()) {
            error = "an empty value";
            return false;
        }
        o.*member = value;
        return true;
    };
}

CommandLine::Apply CountOption(std::optional<uint64_t> AppOptions::*member) {
    return [member](AppOptions& o, const std::string& value, std::string& error) {
        // Digits only: "-1", "+5", " 5" and "0x5" are refused rather than guessed at.
        uint64_t n = 0;
        const char* end = value.data() + value.size();
        const auto [ptr, ec] = std::from_chars(value.data(), end, n);
        // The end check catches trailing text such as "12x", and the error code catches numbers
        // that do not fit in 64 bits.
        if (value.empty() || ec != std::errc() || ptr != end) {
            error = "'" + value + "' is not a whole number";
            return false;
        }
        // Zero is accepted and stays distinct from an option that was not given, because the
        // optional then holds a value.
        o.*member = n;
        return true;
    };
}

}  // namespace

CommandLine::CommandLine() {
    Add({"--headless", "", "run without a window, as fast as the CPU allows",
         FlagOption(&AppOptions::headless)});
    Add({"--script", "FILE", "run the console commands in FILE; the run ends with it",
         TextOption(&AppOptions::scriptPath)});
    Add({"--console", "", "read console commands from standard input", FlagOption(&AppOptions::console)});
    Add({"--data-dir", "DIR", "keep preferences and the log in DIR (default $XDG_DATA_HOME/gearhollow)",
         TextOption(&AppOptions::dataDir)});
    Add({"--seed", "N", "seed the random numbers with N, for a repeatable run",
         CountOption(&AppOptions::seed)});
    Add({"--date", "YYYY-MM-DD", "start the calendar on this date",
         [](AppOptions& o, const std::string& value, std::string& error) {
             // Parsed into a local first, so a refused date leaves the options as they were.
             Date d;
             if (!Date::Parse(value, d)) {
                 error = "'" + value + "' is not a date (YYYY-MM-DD)";
                 return false;
             }
             o.date = d;
             return true;
         }});
    Add({"--scene", "NAME", "start in scene NAME (default: startScene of content/Project.json)",
         TextOption(&AppOptions::scene)});
    Add({"--frames", "N", "stop after N frames", CountOption(&AppOptions::frames)});
    Add({"--content", "DIR", "read content from DIR", TextOption(&AppOptions::contentDir)});
    Add({"--screenshot", "FILE", "render --frames N frames (default 3), write a PNG of the last and exit",
         TextOption(&AppOptions::screenshotPath)});
    Add({"--ads", "MODE", "advert availability on desktop: always, never or flaky (every other request)",
         [](AppOptions& o, const std::string& value, std::string& error) {
             if (value != "always" && value != "never" && value != "flaky") {
                 error = "'" + value + "' is not always, never or flaky";
                 return false;
             }
             o.ads = value;
             return true;
         }});
    Add({"--sdk-level", "N",
         "Android SDK level the desktop stand-ins report (-1 none, 24 or lower a low-end device)",
         [](AppOptions& o, const std::string& value, std::string& error) {
             int n = 0;
             const char* end = value.data() + value.size();
             const auto [ptr, ec] = std::from_chars(value.data(), end, n);
             // from_chars reads a minus sign for signed types, so -1 gets through to the range
             // check, which then refuses -2 and below.
             if (value.empty() || ec != std::errc() || ptr != end || n < -1 || n > AppOptions::MaxSdkLevel) {
                 error = "'" + value + "' is not -1 or a level from 0 to " +
                         std::to_string(AppOptions::MaxSdkLevel);
                 return false;
             }
             o.sdkLevel = n;
             return true;
         }});
    Add({"--sdk-ready", "SECONDS",
         "seconds until the desktop publisher SDK is ready (over 10: the start's time-out)",
         [](AppOptions& o, const std::string& value, std::string& error) {
             double seconds = 0;
             const char* end = value.data() + value.size();
             const auto [ptr, ec] = std::from_chars(value.data(), end, seconds);
             // Written as !(seconds >= 0) so that "nan", which from_chars accepts, is refused as
             // well; "inf" fails the upper bound.
             if (value.empty() || ec != std::errc() || ptr != end || !(seconds >= 0) ||
                 seconds > AppOptions::MaxSdkReadySeconds) {
                 // The cast makes the message read 86400 instead of 86400.000000.
                 error = "'" + value + "' is not a number of seconds from 0 to " +
                         std::to_string(static_cast<int>(AppOptions::MaxSdkReadySeconds));
                 return false;
             }
             o.sdkReadySeconds = seconds;
             return true;
         }});
    Add({"--help", "", "print this help and exit", FlagOption(&AppOptions::help)});
    Add({"--version", "", "print the version and exit", FlagOption(&AppOptions::version)});
}

void CommandLine::Add(Option option) {
    for (Option& o : options_) {
        if (o.name == option.name) {
            // Replacing in place keeps the row's position in the help text.
            o = std::move(option);
            return;
        }
    }
    options_.push_back(std::move(option));
}

// The match is exact and case-sensitive. The pointer aims into options_, so it is good only until
// the next Add, which may move the rows.
const CommandLine::Option* CommandLine::FindOption(const std::string& name) const {
    for (const Option& o : options_) {
        if (o.name == name) return &o;
    }
    return nullptr;
}

// On an error the returned options hold whatever was stored before it, so check Ok() before using
// them. An option given twice is applied twice, and for the built-in rows the later value wins.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) const {
    Result r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Needs two dashes and at least one more character, so "-h", a bare "--" and an empty
        // argument all end here.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            r.error = "unexpected argument '" + arg + "'";
            return r;
        }
        // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b". Without one, eq is
        // npos and substr returns the whole argument as the name.
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const Option* option = FindOption(name);
        if (option == nullptr) {
            r.error = "unknown option '" + name + "'";
            return r;
        }
        std::string value;
        if (option->argument.empty()) {
            if (eq != std::string::npos) {
                r.error = name + " takes no value";
                return r;
            }
        } else if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, which is what lets "--sdk-level
            // -1" work. It also means "--seed --help" hands "--help" to the number parser, which
            // refuses it.
            value = args[++i];
        } else {
            r.error = name + " needs a value (" + option->argument + ")";
            return r;
        }
        std::string why;
        if (!option->apply(r.options, value, why)) {
            // An apply function may fail without giving a reason; the value itself is then shown.
            r.error = name + ": " + (why.empty() ? "bad value '" + value + "'" : why);
            return r;
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (!r.options.scriptPath.empty() && r.options.console) {
        r.error = "--script and --console cannot be used together";
    }
    return r;
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) const {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name; an argc of 0 or 1 gives an empty list and so the
    // default options.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return Parse(args);
}

std::string CommandLine::HelpText() const {
    std::string text = "usage: gearhollow [options]\n";
    size_t width = 0;
    // The extra 1 is the space between name and argument. Among the built-in rows "--sdk-ready
    // SECONDS" is the widest at 11 + 1 + 7 = 19, so "--headless" is padded from 10 to 19
    // characters.
    for (const Option& o : options_)
        width = std::max(width, o.name.size() + (o.argument.empty() ? 0 : o.argument.size() + 1));
    for (const Option& o : options_) {
        std::string left = o.name + (o.argument.empty() ? "" : " " + o.argument);
        left.resize(width, ' ');
        text += "  " + left + "  " + o.help + "\n";
    }
    return text;
}

}  // namespace engine
