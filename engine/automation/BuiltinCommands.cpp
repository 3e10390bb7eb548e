/*
 * Implements the script console's built-in commands and registers them by name. A typical handler
 * checks its arguments, answering ctx.Usage() when they do not fit, then looks up its object,
 * field or preference and returns a CommandResult. Commands that take time return
 * CommandResult::Wait with a function that yields nothing until the answer is ready, so the
 * handler itself does not block. The two commands that compare values, for fields and for
 * preferences, share Judge, which reports the actual value on a mismatch.
 */
#include "engine/automation/BuiltinCommands.h"

#include <climits>
#include <cmath>
#include <memory>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/automation/FieldAccessor.h"
#include "engine/automation/ValueCompare.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"

namespace engine {

namespace {

// Real time may pass in steps that do not add up exactly to what a script asked for.
constexpr double kTimeEpsilon = 1e-6;

// A VALUE of `""` stands for empty text, which could not be written otherwise.
std::string ValueText(const std::string& rest) {
    return rest == "\"\"" ? std::string() : rest;
}

// Accepts finite numbers only: an infinite wait would never end, and NaN would slip past the
// callers' `< 0` checks.
bool ParseNumber(const std::string& text, double& out) {
    return detail::ParseDouble(text, out) && std::isfinite(out);
}

// Finds OBJECT for a command; on failure `error` holds the answer.
GameObject* FindObject(const CommandContext& ctx, const std::string& path,
                       std::optional<CommandResult>& error) {
    if (GameObject* go = ctx.FindObject(path)) return go;
    const size_t slash = path.find('/');
    // Without a slash, find returns npos and substr keeps the whole text, so `Door` and
    // `Door/Handle` both look up `Door`. Several matches mean the name is ambiguous rather than
    // missing, and the answer says so.
    const auto named = ctx.runtime().FindAllByName(path.substr(0, slash));
    if (named.size() > 1) {
        error = CommandResult::Error("'" + path.substr(0, slash) + "' names " + std::to_string(named.size()) +
                                     " objects; use a path from the scene");
    } else {
        error = CommandResult::Error("no object '" + path + "'");
    }
    return nullptr;
}

// Finds OBJECT Component.field; on failure `error` holds the answer.
std::optional<FieldAccessor> FindField(const CommandContext& ctx, std::optional<CommandResult>& error) {
    // Reads arguments 0 and 1 directly, so callers check the argument count first. Whenever the
    // result is empty `error` has been set, which lets them return *error unchecked.
    GameObject* go = FindObject(ctx, ctx.Arg(0), error);
    if (go == nullptr) return std::nullopt;
    std::string why;
    auto field = FieldAccessor::Find(*go, ctx.Arg(1), &why);
    if (!field) error = CommandResult::Error(why);
    return field;
}

// The answer to an expectation that compared `actual` with what the script expected.
CommandResult Judge(const std::string& actual, CompareOp op, const std::string& expected, CompareAs as,
                    const EnumInfo* info) {
    const CompareResult r = CompareValues(actual, op, expected, as, info);
    // A comparison that cannot be made is an error, kept apart from one that was made and did not
    // hold. An empty actual value is shown as `""`, the same form ValueText reads.
    if (!r.error.empty()) return CommandResult::Error(r.error);
    return r.holds ? CommandResult::Ok() : CommandResult::Got(actual.empty() ? "\"\"" : actual);
}

/* TIME */

CommandResult Wait(CommandContext& ctx) {
    double seconds = 0;
    if (ctx.ArgCount() != 1 || !ParseNumber(ctx.Arg(0), seconds) || seconds < 0) return ctx.Usage();
    const Clock& clock = ctx.runtime().clock();
    // The deadline is fixed once, on the real-time clock, so a changed time scale does not stretch
    // the wait. The function keeps a reference to the clock, so the runtime must outlive it.
    const double until = clock.RealtimeSinceStartup() + seconds;
    return CommandResult::Wait([&clock, until]() -> std::optional<CommandResult> {
        if (clock.RealtimeSinceStartup() + kTimeEpsilon < until) return std::nullopt;
        return CommandResult::Ok();
    });
}

CommandResult Frames(CommandContext& ctx) {
    int64_t n = 0;
    if (ctx.ArgCount() != 1 || !detail::ParseInt64(ctx.Arg(0), n) || n < 0) return ctx.Usage();
    const Clock& clock = ctx.runtime().clock();
    // Called in frame 100 with N = 3, this is done once the count reaches 103; N = 0 is done the
    // first time it is asked.
    const uint64_t until = clock.FrameCount() + static_cast<uint64_t>(n);
    return CommandResult::Wait([&clock, until]() -> std::optional<CommandResult> {
        if (clock.FrameCount() < until) return std::nullopt;
        return CommandResult::Ok();
    });
}

CommandResult TimeScale(CommandContext& ctx) {
    double scale = 0;
    // Zero is accepted and stops scaled time; Wait still ends, as it counts real time.
    if (ctx.ArgCount() != 1 || !ParseNumber(ctx.Arg(0), scale) || scale < 0) return ctx.Usage();
    ctx.runtime().clock().SetTimeScale(static_cast<float>(scale));
    return CommandResult::Ok();
}

/* OBJECTS */

CommandResult Find(CommandContext& ctx) {
    if (ctx.ArgCount() != 1) return ctx.Usage();
    std::optional<CommandResult> error;
    GameObject* go = FindObject(ctx, ctx.Arg(0), error);
    if (go == nullptr) return *error;
    return CommandResult::Ok("= " + CommandContext::FullPath(*go));
}

CommandResult ExpectAbsent(CommandContext& ctx) {
    if (ctx.ArgCount() != 1) return ctx.Usage();
    // Asks the context directly because finding nothing is the success here; an object that is
    // found is reported by its full path.
    if (GameObject* go = ctx.FindObject(ctx.Arg(0))) return CommandResult::Got(CommandContext::FullPath(*go));
    return CommandResult::Ok();
}

CommandResult Get(CommandContext& ctx) {
    if (ctx.ArgCount() != 2) return ctx.Usage();
    std::optional<CommandResult> error;
    auto field = FindField(ctx, error);
    if (!field) return *error;
    return CommandResult::Ok("= " + field->Get());
}

CommandResult Set(CommandContext& ctx) {
    // A minimum, not an exact count: VALUE is everything from the third argument on, so it can
    // contain spaces.
    if (ctx.ArgCount() < 3) return ctx.Usage();
    std::optional<CommandResult> error;
    auto field = FindField(ctx, error);
    if (!field) return *error;
    if (!field->Writable()) return CommandResult::Error(ctx.Arg(1) + " is read-only");
    const std::string value = ValueText(ctx.Rest(2));
    if (!field->Set(value)) return CommandResult::Error("'" + value + "' is not a value for " + ctx.Arg(1));
    // Reads the field back rather than echoing the input, so the script sees what it now holds.
    return CommandResult::Ok("= " + field->Get());
}

CommandResult Teleport(CommandContext& ctx) {
    double p[3];
    if (ctx.ArgCount() != 4) return ctx.Usage();
    for (size_t i = 0; i < 3; ++i) {
        // All three coordinates are parsed before the object is looked up, so a bad number moves
        // nothing.
        if (!ParseNumber(ctx.Arg(i + 1), p[i])) return ctx.Usage();
    }
    std::optional<CommandResult> error;
    GameObject* go = FindObject(ctx, ctx.Arg(0), error);
    if (go == nullptr) return *error;
    go->transform().SetPosition(Vec3(float(p[0]), float(p[1]), float(p[2])));
    return CommandResult::Ok();
}

CommandResult Expect(CommandContext& ctx) {
    if (ctx.ArgCount() < 4) return ctx.Usage();
    // The operator is checked before the lookup, so a mistyped one gets the usage answer even when
    // the object does not exist either.
    const auto op = ParseCompareOp(ctx.Arg(2));
    if (!op) return ctx.Usage();
    std::optional<CommandResult> error;
    auto field = FindField(ctx, error);
    if (!field) return *error;
    std::string expected = ValueText(ctx.Rest(3));
    if (field->ComparesAs() == CompareAs::Object) {
        // References print as paths from their scene's root; name the expected object the same way.
        if (expected == "none" || expected == "null") {
            // Both spellings become one, so a script may write either for an empty reference.
            expected = "none";
        } else if (GameObject* target = ctx.FindObject(expected)) {
            // If no such object is found, the text stays as typed and is compared that way.
            expected = target->Path();
        }
    }
    return Judge(field->Get(), *op, expected, field->ComparesAs(), field->Enum());
}

/* PREFERENCES */

CommandResult Pref(CommandContext& ctx) {
    if (ctx.ArgCount() != 1) return ctx.Usage();
    const auto value = Prefs::Store().ValueText(ctx.Arg(0));
    // A missing key is a normal answer here, while ExpectPref reports it as a mismatch.
    return CommandResult::Ok(value ? "= " + *value : "absent");
}

CommandResult SetPref(CommandContext& ctx) {
    if (ctx.ArgCount() < 3) return ctx.Usage();
    const std::string& key = ctx.Arg(0);
    const std::string& kind = ctx.Arg(1);
    const std::string value = ValueText(ctx.Rest(2));
    if (kind == "int") {
        int64_t v = 0;
        // Parsed as 64 bits and then range-checked, so 3000000000 is refused instead of being
        // changed by the cast to int.
        if (!detail::ParseInt64(value, v) || v < INT_MIN || v > INT_MAX) return ctx.Usage();
        Prefs::SetInt(key, static_cast<int>(v));
    } else if (kind == "float") {
        double v = 0;
        if (!detail::ParseDouble(value, v)) return ctx.Usage();
        Prefs::SetFloat(key, static_cast<float>(v));
    } else if (kind == "string") {
        Prefs::SetString(key, value);
    } else {
        return ctx.Usage();
    }
    // Answers from the store, so a float shows the value kept after narrowing from double.
    return CommandResult::Ok("= " + Prefs::Store().ValueText(key).value_or(""));
}

CommandResult ExpectPref(CommandContext& ctx) {
    if (ctx.ArgCount() < 3) return ctx.Usage();
    const auto op = ParseCompareOp(ctx.Arg(1));
    if (!op) return ctx.Usage();
    const PrefStore& store = Prefs::Store();
    const auto kind = store.Kind(ctx.Arg(0));
    if (!kind) return CommandResult::Got("absent");
    // The stored kind decides how to compare, not the look of the expected text: an int preference
    // compares as an integer, a string one as text even if it holds digits.
    const CompareAs as = *kind == PrefKind::Int     ? CompareAs::Integer
                         : *kind == PrefKind::Float ? CompareAs::Float
                                                    : CompareAs::String;
    return Judge(store.ValueText(ctx.Arg(0)).value_or(""), *op, ValueText(ctx.Rest(2)), as, nullptr);
}

/* LOG */

CommandResult ExpectLog(CommandContext& ctx) {
    // The whole rest of the line is the text to look for, so it needs no quoting around spaces.
    const std::string text = ctx.Rest(0);
    if (text.empty()) return ctx.Usage();
    return Log::Contains(text) ? CommandResult::Ok() : CommandResult::Got("no such log line");
}

CommandResult WriteLog(CommandContext& ctx) {
    const std::string text = ctx.Rest(0);
    if (text.empty()) return ctx.Usage();
    Log::Info(text);
    return CommandResult::Ok();
}

/* RUN */

CommandResult Load(CommandContext& ctx) {
    if (ctx.ArgCount() != 1) return ctx.Usage();
    const std::string name = ctx.Arg(0);
    // The runtime carries the load out at the start of a frame, never inside this call.
    std::shared_ptr<AsyncOperation> op = ctx.runtime().LoadScene(name, LoadMode::Single);
    // The function outlives this call, so it holds its own copy of the name and shares ownership
    // of the operation. `failed` is read only once isDone is set.
    return CommandResult::Wait([op, name]() -> std::optional<CommandResult> {
        if (!op->isDone) return std::nullopt;
        if (op->failed) return CommandResult::Error("scene '" + name + "' could not be loaded");
        return CommandResult::Ok();
    });
}

CommandResult Quit(CommandContext& ctx) {
    int64_t code = 0;
    if (ctx.ArgCount() > 1) return ctx.Usage();
    // No argument means code 0. The limit of 255 matches the eight bits of exit status that POSIX
    // systems hand to a parent process.
    if (ctx.ArgCount() == 1 && (!detail::ParseInt64(ctx.Arg(0), code) || code < 0 || code > 255)) {
        return ctx.Usage();
    }
    return CommandResult::Quit(static_cast<int>(code));
}

CommandResult Help(CommandContext& ctx) {
    std::string names;
    // Lists what the console holds when asked, so commands registered elsewhere appear too.
    for (const std::string& n : ctx.console().CommandNames())
        names += (names.empty() ? "" : " ") + n;
    return CommandResult::Ok("= " + names);
}

// One handler serves several names, so the warning takes the name from the context. Arguments are
// not checked.
CommandResult Unavailable(CommandContext& ctx) {
    Log::Warning("console: " + ctx.Name() + " is unavailable in this build");
    return CommandResult::Unavailable();
}

}  // namespace

// Each entry gives a name, an argument text and a handler. Handlers count and parse their
// arguments themselves, so a change to a command's arguments must be made in both places.
void RegisterBuiltinCommands(Console& console) {
    console.Register("help", "", Help);
    console.Register("wait", "SECONDS", Wait);
    console.Register("frames", "N", Frames);
    console.Register("time-scale", "SCALE", TimeScale);
    console.Register("find", "OBJECT", Find);
    console.Register("expect-absent", "OBJECT", ExpectAbsent);
    console.Register("get", "OBJECT Component.field", Get);
    console.Register("set", "OBJECT Component.field VALUE", Set);
    console.Register("teleport", "OBJECT X Y Z", Teleport);
    console.Register("expect", "OBJECT Component.field OP VALUE", Expect);
    console.Register("pref", "KEY", Pref);
    console.Register("set-pref", "KEY int|float|string VALUE", SetPref);
    console.Register("expect-pref", "KEY OP VALUE", ExpectPref);
    console.Register("expect-log", "TEXT", ExpectLog);
    console.Register("log", "TEXT", WriteLog);
    console.Register("load", "SCENE", Load);
    console.Register("quit", "[CODE]", Quit);
    // These names stay registered, so help lists them and a script using one gets the Unavailable
    // result.
    console.Register("stick", "X Y", Unavailable);
    console.Register("release", "", Unavailable);
    console.Register("tap", "OBJECT", Unavailable);
    console.Register("key", "NAME", Unavailable);
    console.Register("drive-to", "OBJECT [TIMEOUT]", Unavailable);
    console.Register("screenshot", "FILE", Unavailable);
}

}  // namespace engine
