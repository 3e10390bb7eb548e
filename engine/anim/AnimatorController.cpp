/*
 * Turns a controller's JSON text into a shared, read-only AnimatorController and keeps the results
 * in one process-wide cache. Load normalizes the path, looks in the cache, and on a miss reads the
 * text and hands it to Parse, whose result is cached even when it is null. Parse reads parameters,
 * then states, then transitions, because the later sections store indexes into the lists built
 * before them. Damage to one entry is logged as a warning and costs that entry or field, while
 * unusable text or a controller left without states gives an error and null.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

// Lower clamp for a clip length, so a time divided by the length has a divisor well away from
// zero. A length of 0.0001 in the data becomes 0.001.
constexpr float MinClipLength = 0.001f;
constexpr float MaxClipLength = 1.0e6f;
// 4 shifted left by 20 is 4194304 bytes (4 MiB). Parse compares the text size with it before any
// JSON work is done.
constexpr size_t MaxJsonBytes = 4u << 20;

// The map is a function-local static, so it is built on first use and is ready even if a static
// initializer elsewhere loads a controller. Keys are rooted, normalized paths; a null value
// records a load that failed, which differs from an absent key.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// The size test must come first: with a suffix longer than the string, the unsigned subtraction
// would wrap and substr would throw.
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Tells whether a controller path must not be read: empty, starting with '/', holding a backslash
// or a NUL character, or having ".." as a whole segment. "a/../b" is refused, while "a..b/c"
// passes because its segments are "a..b" and "c".
bool PathRefused(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return true;
    }
    size_t start = 0;
    while (start <= path.size()) {
        // When no slash is left, find gives npos and min turns it into the path's size, so the
        // last segment is tested too. start then becomes size + 1 and ends the loop. For "a/", the
        // final pass tests an empty segment at start 2, which substr allows.
        const size_t slash = std::min(path.find('/', start), path.size());
        if (path.substr(start, slash - start) == "..") return true;
        start = slash + 1;
    }
    return false;
}

// The one place a controller file is read. Resources tries the ".json" suffix itself.
std::optional<std::string> LoadControllerText(const std::string& path) {
    return Resources::LoadText(path + ".controller");
}

/* JSON READING (never throws: every value is type-checked before get) */

const Json* Member(const Json& obj, const char* key) {
    // Returns a pointer into obj, valid as long as the parsed document lives. Null stands both for
    // a missing key and for a value that is not an object, so callers can pass list elements
    // without checking their type first.
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::optional<std::string> StringMember(const Json& obj, const char* key) {
    const Json* v = Member(obj, key);
    if (v == nullptr || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

// Integers are accepted and widened to double. The result can still be too large for a float, so
// callers that narrow it test FitsFloat or clamp first.
std::optional<double> NumberMember(const Json& obj, const char* key) {
    const Json* v = Member(obj, key);
    if (v == nullptr || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<bool> BoolMember(const Json& obj, const char* key) {
    const Json* v = Member(obj, key);
    if (v == nullptr || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

// Finite and representable as a float.
bool FitsFloat(double d) {
    // The bound lies a little under the largest float (about 3.4e38), so a double that passes can
    // be cast without overflowing. Precision may still be lost.
    return std::isfinite(d) && std::fabs(d) <= 3.0e38;
}

// Converts the sections of one controller document. It holds nothing but the name used in
// messages; the lists it resolves names against are passed in, so the caller decides the order in
// which they are filled.
class Parser {
  public:
    explicit Parser(std::string name) : name_(std::move(name)) {}

    void Warn(const std::string& what) const { Log::Warning("controller '" + name_ + "': " + what); }

    // Appends the valid parameters to out in file order. Their positions become the indexes held
    // by conditions and speed parameters, so the list must not be reordered afterwards.
    void ParseParameters(const Json& root, std::vector<AnimParameter>& out) {
        const Json* list = Member(root, "parameters");
        if (list == nullptr) return;
        if (!list->is_array()) {
            Warn("\"parameters\" is not a list");
            return;
        }
        for (const Json& p : *list) {
            const auto name = StringMember(p, "name");
            const auto kind = StringMember(p, "kind");
            if (!name || name->empty()) {
                Warn("parameter without a name skipped");
                continue;
            }
            AnimParameter param;
            param.name = *name;
            // kind is an optional: when it is missing or not a string, it equals none of the
            // literals and falls through to the skip below.
            if (kind == "float") {
                param.kind = AnimParameterKind::Float;
            } else if (kind == "bool") {
                param.kind = AnimParameterKind::Bool;
            } else if (kind == "trigger") {
                param.kind = AnimParameterKind::Trigger;
            } else {
                Warn("parameter '" + *name + "' has no kind float, bool or trigger; skipped");
                continue;
            }
            // A bad default costs the default, not the parameter, which keeps the initial value of
            // its field. Triggers share the boolean default with bools, so a trigger may start out
            // set.
            if (const Json* d = Member(p, "default")) {
                if (param.kind == AnimParameterKind::Float && d->is_number() && FitsFloat(d->get<double>())) {
                    param.defaultFloat = static_cast<float>(d->get<double>());
                } else if (param.kind != AnimParameterKind::Float && d->is_boolean()) {
                    param.defaultBool = d->get<bool>();
                } else {
                    Warn("parameter '" + *name + "' has a default of the wrong type; ignored");
                }
            }
            // The first declaration wins. Keeping both would leave the second unreachable, since
            // lookups by name stop at the first match.
            if (std::any_of(out.begin(), out.end(),
                            [&](const AnimParameter& q) { return q.name == *name; })) {
                Warn("parameter '" + *name + "' declared twice; the second is skipped");
                continue;
            }
            out.push_back(std::move(param));
        }
    }

    // Builds one track, or gives nothing when the property is unknown or no usable key remains. A
    // missing path is kept as an empty string and does not drop the track.
    std::optional<AnimTrack> ParseTrack(const Json& t, const std::string& state) {
        AnimTrack track;
        track.path = StringMember(t, "path").value_or("");
        const auto prop = StringMember(t, "property");
        if (prop == "localPosition") {
            track.property = AnimProperty::LocalPosition;
        } else if (prop == "localEulerAngles") {
            track.property = AnimProperty::LocalEulerAngles;
        } else if (prop == "localScale") {
            track.property = AnimProperty::LocalScale;
        } else if (prop == "active") {
            track.property = AnimProperty::Active;
        } else {
            Warn("state '" + state + "': track with unknown property '" + prop.value_or("") + "' skipped");
            return std::nullopt;
        }
        const Json* keys = Member(t, "keys");
        if (keys == nullptr || !keys->is_array()) {
            Warn("state '" + state + "': track '" + track.path + "' has no \"keys\" list; skipped");
            return std::nullopt;
        }
        for (const Json& k : *keys) {
            const auto time = NumberMember(k, "time");
            const Json* value = Member(k, "value");
            AnimKey key;
            // ok carries the verdict through the steps below. Because value is tested for null
            // here, the later branches may dereference it once ok is true.
            bool ok = time.has_value() && FitsFloat(*time) && value != nullptr;
            if (ok) key.time = static_cast<float>(*time);
            if (ok && track.property == AnimProperty::Active) {
                ok = value->is_boolean();
                // An on/off key shares the vector storage of the other properties: x holds 1 or 0,
                // and y and z stay 0.
                if (ok) key.value = Vec3(value->get<bool>() ? 1.0f : 0.0f, 0, 0);
            } else if (ok) {
                ok = value->is_array() && value->size() == 3;
                // Stops at the first bad component. With [1, "a", 3] x is already written when the
                // second element fails, but the whole key is then dropped, so no half-filled key
                // reaches the track.
                for (size_t i = 0; ok && i < 3; ++i) {
                    ok = (*value)[i].is_number() && FitsFloat((*value)[i].get<double>());
                    if (ok) key.value[static_cast<int>(i)] = static_cast<float>((*value)[i].get<double>());
                }
            }
            if (!ok) {
                Warn("state '" + state + "': track '" + track.path + "' has a malformed key; skipped");
                continue;
            }
            track.keys.push_back(key);
        }
        if (track.keys.empty()) {
            Warn("state '" + state + "': track '" + track.path + "' has no keys; skipped");
            return std::nullopt;
        }
        // Keys may be written in any order and come out ascending by time. The stable sort keeps
        // file order for equal times, so two keys at 0.5 stay as the data lists them.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
        return track;
    }

    // Builds one state, with params already complete so the speed parameter can be resolved. A
    // missing name is the one thing that rejects the state; other bad fields fall back or are
    // dropped one by one.
    std::optional<AnimState> ParseState(const Json& s, const std::vector<AnimParameter>& params) {
        AnimState state;
        const auto name = StringMember(s, "name");
        if (!name || name->empty()) {
            Warn("state without a name skipped");
            return std::nullopt;
        }
        state.name = *name;
        const auto length = NumberMember(s, "length");
        if (!length || *length <= 0) {
            Warn("state '" + state.name + "' has no positive \"length\"; 1 s is used");
        } else {
            // Clamping is done in double before the cast, so a huge length such as 1e300 becomes
            // 1e6 and does not overflow the float. No warning is logged for a clamped length.
            state.length =
                static_cast<float>(std::clamp(*length, double(MinClipLength), double(MaxClipLength)));
        }
        state.loop = BoolMember(s, "loop").value_or(false);
        // Testing for the key first keeps an absent speed silent, while a present but unusable one
        // is reported. Zero is accepted; negative values are not.
        if (Member(s, "speed")) {
            const auto speed = NumberMember(s, "speed");
            if (speed && FitsFloat(*speed) && *speed >= 0) {
                state.speed = static_cast<float>(*speed);
            } else {
                Warn("state '" + state.name + "' has a bad \"speed\"; 1 is used");
            }
        }
        if (Member(s, "speedParameter")) {
            const auto param = StringMember(s, "speedParameter");
            // The lambda also checks param, so a name that is not a string matches nothing and
            // ends in the warning below.
            auto it = std::find_if(params.begin(), params.end(),
                                   [&](const AnimParameter& p) { return param && p.name == *param; });
            if (it != params.end() && it->kind == AnimParameterKind::Float) {
                state.speedParameter = static_cast<int>(it - params.begin());
            } else {
                Warn("state '" + state.name + "': \"speedParameter\" is not a float parameter; ignored");
            }
        }
        // Must follow the length: event times are checked and capped against state.length,
        // including a length that was defaulted or clamped.
        if (const Json* events = Member(s, "events"); events && events->is_array()) {
            for (const Json& e : *events) {
                const auto time = NumberMember(e, "time");
                const auto fn = StringMember(e, "function");
                // A little slack at the end so an event written at the clip's length is kept.
                if (!time || *time < 0 || *time > state.length + 1e-4 || !fn || fn->empty()) {
                    Warn("state '" + state.name +
                         "': event needs a function and a time within the clip; skipped");
                    continue;
                }
                AnimEvent ev;
                // Pulls an event accepted by the slack back onto the clip. With a length of 2, a
                // time of 2.00005 is kept and stored as 2, so no event lies past the end, where
                // playback might not cross it.
                ev.time = std::min(static_cast<float>(*time), state.length);
                ev.function = *fn;
                ev.argument = StringMember(e, "argument").value_or("");
                state.events.push_back(std::move(ev));
            }
            // Events are kept in time order, with those at the same time in file order, so events
            // sharing a moment have a defined sequence.
            std::stable_sort(state.events.begin(), state.events.end(),
                             [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        } else if (Member(s, "events")) {
            Warn("state '" + state.name + "': \"events\" is not a list");
        }
        if (const Json* tracks = Member(s, "tracks"); tracks && tracks->is_array()) {
            for (const Json& t : *tracks) {
                if (auto track = ParseTrack(t, state.name)) state.tracks.push_back(std::move(*track));
            }
        } else if (Member(s, "tracks")) {
            Warn("state '" + state.name + "': \"tracks\" is not a list");
        }
        return state;
    }

    // Resolves one condition to a parameter index and a mode that suits the parameter's kind:
    // greater and less need a float, true and false a bool, trigger a trigger. Any mismatch gives
    // nothing, and ParseTransition then drops the whole transition.
    std::optional<AnimCondition> ParseCondition(const Json& j, const std::vector<AnimParameter>& params) {
        const auto paramName = StringMember(j, "parameter");
        const auto mode = StringMember(j, "mode");
        auto it = std::find_if(params.begin(), params.end(),
                               [&](const AnimParameter& p) { return paramName && p.name == *paramName; });
        if (it == params.end()) {
            Warn("condition on unknown parameter '" + paramName.value_or("") + "'");
            return std::nullopt;
        }
        AnimCondition cond;
        cond.parameter = static_cast<int>(it - params.begin());
        const AnimParameterKind kind = it->kind;
        if (mode == "greater" || mode == "less") {
            const auto threshold = NumberMember(j, "threshold");
            // Both comparisons need a threshold that fits a float; there is no default such as 0.
            // Deciding this here lets the stored condition be used without another kind check.
            if (kind != AnimParameterKind::Float || !threshold || !FitsFloat(*threshold)) {
                Warn("condition '" + *mode + "' needs a float parameter and a threshold ('" + it->name +
                     "')");
                return std::nullopt;
            }
            cond.mode = *mode == "greater" ? AnimConditionMode::Greater : AnimConditionMode::Less;
            cond.threshold = static_cast<float>(*threshold);
        } else if (mode == "true" || mode == "false") {
            if (kind != AnimParameterKind::Bool) {
                Warn("condition '" + *mode + "' needs a bool parameter ('" + it->name + "')");
                return std::nullopt;
            }
            cond.mode = *mode == "true" ? AnimConditionMode::True : AnimConditionMode::False;
        } else if (mode == "trigger") {
            if (kind != AnimParameterKind::Trigger) {
                Warn("condition 'trigger' needs a trigger parameter ('" + it->name + "')");
                return std::nullopt;
            }
            cond.mode = AnimConditionMode::Trigger;
        } else {
            Warn("condition with unknown mode '" + mode.value_or("") + "' on '" + it->name + "'");
            return std::nullopt;
        }
        return cond;
    }

    // Resolves one transition against complete parameter and state lists. States must all be
    // parsed before this runs, or a transition to a later state would look unknown.
    std::optional<AnimTransition> ParseTransition(const Json& j, const std::vector<AnimParameter>& params,
                                                  const std::vector<AnimState>& states) {
        auto stateIndex = [&](const std::string& n) {
            auto it =
                std::find_if(states.begin(), states.end(), [&](const AnimState& s) { return s.name == n; });
            return it == states.end() ? -1 : static_cast<int>(it - states.begin());
        };
        const auto from = StringMember(j, "from");
        const auto to = StringMember(j, "to");
        const std::string label = "transition " + from.value_or("?") + " -> " + to.value_or("?");
        AnimTransition t;
        if (!from || !to) {
            Warn(label + " needs \"from\" and \"to\"; skipped");
            return std::nullopt;
        }
        // "Any" is matched before the state names, so as a source it means the wildcard even if a
        // state bears that name. As a target it has no special meaning and is looked up like any
        // other name.
        t.from = *from == "Any" ? AnimTransition::AnyState : stateIndex(*from);
        t.to = stateIndex(*to);
        // The source's text is tested along with its index, so the wildcard marker passes even if
        // its value is negative, while a failed lookup (-1) is caught.
        if ((t.from < 0 && *from != "Any") || t.to < 0) {
            Warn(label + " names an unknown state; skipped");
            return std::nullopt;
        }
        if (const Json* conds = Member(j, "conditions")) {
            if (!conds->is_array()) {
                Warn(label + ": \"conditions\" is not a list; skipped");
                return std::nullopt;
            }
            for (const Json& cj : *conds) {
                auto cond = ParseCondition(cj, params);
                // Dropping a bad condition would make the transition fire more often than written.
                if (!cond) {
                    Warn(label + " skipped");
                    return std::nullopt;
                }
                t.conditions.push_back(*cond);
            }
        }
        // An absent exit time is left unset, which is distinct from 0: an explicit 0 counts as an
        // exit time in the test below.
        if (Member(j, "exitTime")) {
            const auto exit = NumberMember(j, "exitTime");
            if (!exit || *exit < 0 || !FitsFloat(*exit)) {
                Warn(label + ": bad \"exitTime\"; skipped");
                return std::nullopt;
            }
            t.exitTime = static_cast<float>(*exit);
        }
        // With nothing to test, the transition would hold at once and leave its source state as
        // soon as it was considered. An empty "conditions" list counts as none.
        if (t.conditions.empty() && !t.exitTime) {
            Warn(label + " has neither conditions nor an exit time; skipped");
            return std::nullopt;
        }
        return t;
    }

  private:
    std::string name_;
};

}  // namespace

// Builds a controller from text without touching the cache. Returns null, after logging an error,
// for oversized text, invalid JSON, a root that is not an object, or no usable state; otherwise
// the result may lack entries that were skipped with warnings.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string name) {
    if (text.size() > MaxJsonBytes) {
        Log::Error("controller '" + name + "' is too large");
        return nullptr;
    }
    std::string error;
    const std::optional<Json> root = ParseJson(text, &error);
    if (!root) {
        Log::Error("controller '" + name + "' is not valid JSON: " + error);
        return nullptr;
    }
    if (!root->is_object()) {
        Log::Error("controller '" + name + "' is not a JSON object");
        return nullptr;
    }
    // Held as non-const while the sections are filled in; the return converts it to a pointer to
    // const, so callers share it read-only.
    std::shared_ptr<AnimatorController> c(new AnimatorController());
    c->name_ = name;
    Parser parser(name);
    parser.ParseParameters(*root, c->parameters_);

    const Json* states = Member(*root, "states");
    if (states != nullptr && states->is_array()) {
        for (const Json& s : *states) {
            auto state = parser.ParseState(s, c->parameters_);
            if (!state) continue;
            // Checks against the states kept so far, so the first of two equal names wins and its
            // index stays unchanged.
            if (c->FindState(state->name) >= 0) {
                parser.Warn("state '" + state->name + "' declared twice; the second is skipped");
                continue;
            }
            c->states_.push_back(std::move(*state));
        }
    }
    // Covers a missing "states", one that is not a list, and a list whose entries were all
    // skipped. Past this point states_.front() is valid, which the default state warning relies
    // on.
    if (c->states_.empty()) {
        Log::Error("controller '" + name + "' has no states");
        return nullptr;
    }

    // When the key is absent or not a string, defaultState_ keeps its initial value and nothing is
    // logged.
    if (const auto def = StringMember(*root, "defaultState")) {
        const int index = c->FindState(*def);
        if (index >= 0) {
            c->defaultState_ = index;
        } else {
            parser.Warn("default state '" + *def + "' is unknown; '" + c->states_.front().name + "' is used");
        }
    }

    if (const Json* transitions = Member(*root, "transitions"); transitions && transitions->is_array()) {
        for (const Json& t : *transitions) {
            if (auto tr = parser.ParseTransition(t, c->parameters_, c->states_)) {
                // Kept in file order, which is the order of priority when several transitions
                // could be taken.
                c->transitions_.push_back(std::move(*tr));
            }
        }
    } else if (Member(*root, "transitions")) {
        parser.Warn("\"transitions\" is not a list");
    }
    return c;
}

// Strips ".json" first and ".controller" second, so "Animations/Sample",
// "Animations/Sample.controller" and "Animations/Sample.controller.json" all give
// "Animations/Sample" and share one cache entry. Reversing the two steps would leave ".controller"
// on the last form.
std::string AnimatorController::NormalizePath(std::string_view path) {
    if (EndsWith(path, ".json")) path.remove_suffix(5);
    if (EndsWith(path, ".controller")) path.remove_suffix(11);
    return std::string(path);
}

// Returns the cached controller for a path, reading and parsing it on the first request. Null
// means the path was refused, not found or failed to parse, and the same null is returned until
// Store replaces or erases the entry or ClearCache runs.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    const std::string key = NormalizePath(path);
    // The rooted key serves the cache alone; the path check, the read and the messages use the
    // plain normalized path.
    const std::string cacheKey = Resources::RootedKey(key);
    auto& cache = Cache();
    // A failed path is cached as null, so it is reported once and not read again every time.
    if (auto it = cache.find(cacheKey); it != cache.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    if (PathRefused(key)) {
        Log::Error("controller path refused: '" + key + "'");
    } else if (const std::optional<std::string> text = LoadControllerText(key)) {
        controller = Parse(*text, key);
    } else {
        Log::Error("controller '" + key + "' not found");
    }
    cache[cacheKey] = controller;
    return controller;
}

// Puts a controller in the cache under the same key Load computes, so a later Load of that path
// returns it without reading a file. A null controller erases the entry, which makes the next Load
// read again; it does not record a failure as Load does.
void AnimatorController::Store(std::string_view path, std::shared_ptr<const AnimatorController> controller) {
    const std::string key = Resources::RootedKey(NormalizePath(path));
    if (controller) {
        Cache()[key] = std::move(controller);
    } else {
        Cache().erase(key);
    }
}

// Forgets remembered failures too, so those paths are tried again. Controllers still held through
// a shared pointer stay alive, and a later Load of the same path gives a separate object.
void AnimatorController::ClearCache() {
    Cache().clear();
}

// Returns the position in parameters_, the same index that conditions and speed parameters store,
// or -1 when the name is unknown. Names are unique after parsing, so at most one can match.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Linear search giving the index or -1. Parse also calls it while states_ is still growing, to
// find duplicates, so it must work on a partly filled list.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
