/*
 * Turns JSON documents into hierarchies of game objects and writes hierarchies back as JSON.
 * Parsed text first passes a depth check; a Builder then creates the objects and components of
 * every node and queues their fields, and only when the whole tree exists does it set those
 * fields, resolving reference paths among the finished roots. Scene roots are handed to the scene
 * after that, while a detached build returns its single root to the caller. Bad entries are logged
 * and skipped, so one bad node costs itself and its subtree, not the document. Saving walks the
 * live hierarchy and turns object handles into the relative paths that the building side resolves.
 */
#include "engine/data/SceneData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

// [SECTION] Values: depth, number ranges, vectors
// [SECTION] Reference paths
// [SECTION] Building (pass 1: objects and components; pass 2: fields)
// [SECTION] Writing

namespace engine {
namespace {

/* [SECTION] Values */

// Iterative, so that a document nested far too deeply is refused without recursing through it.
bool DeeperThan(const Json& root, int limit) {
    // The root container counts as level 1 and scalars do not count, so with limit 2 `[[1]]`
    // passes and `[[[1]]]` is too deep. The stack holds pointers into `root`, which must not
    // change during the walk.
    std::vector<std::pair<const Json*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        const auto [j, depth] = stack.back();
        stack.pop_back();
        if (!j->is_structured()) continue;
        if (depth > limit) return true;
        for (const Json& e : *j)
            stack.emplace_back(&e, depth + 1);
    }
    return false;
}

// JSON text for a log line, at most 60 bytes: a longer dump keeps its first 57 and gets "..."
// appended.
std::string Short(const Json& j) {
    std::string s = DumpJson(j);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// What numbers a field can take without an out-of-range conversion inside its FieldTraits (a double cast to
// an int or a float out of range is undefined behaviour, not just a wrong value).
struct NumberRule {
    // Any skips the check, Float limits values to the finite float range, and Integer uses
    // `isSigned` and `bits`. The defaults describe a float, so `{}` in the table below means the
    // float rule; the other two members are read only for Integer.
    enum class Kind { Any, Float, Integer };
    Kind kind = Kind::Float;
    bool isSigned = true;
    int bits = 64;
};

using RuleTable = std::unordered_map<std::type_index, NumberRule>;

// Registers the rule for `T` and for `std::vector<T>`, because NumbersFit descends into arrays and
// can hold each element to the same rule.
template <typename T>
void AddRule(RuleTable& table, NumberRule rule) {
    table.emplace(typeid(T), rule);
    table.emplace(typeid(std::vector<T>), rule);
}

// Takes the width from sizeof, so `long` gets the range it has on the platform being built for.
template <typename T>
void AddInteger(RuleTable& table) {
    AddRule<T>(table, {NumberRule::Kind::Integer, std::is_signed_v<T>, static_cast<int>(sizeof(T) * 8)});
}

// Looks the field's value type up in a table built on first use. An enum type is not listed there
// and falls back to a signed 32-bit integer; whatever else is missing gets the float rule.
NumberRule RuleFor(const FieldInfo& f) {
    static const RuleTable table = [] {
        RuleTable t;
        AddInteger<char>(t);
        AddInteger<signed char>(t);
        AddInteger<unsigned char>(t);
        AddInteger<short>(t);
        AddInteger<unsigned short>(t);
        AddInteger<int>(t);
        AddInteger<unsigned>(t);
        AddInteger<long>(t);
        AddInteger<unsigned long>(t);
        AddInteger<long long>(t);
        AddInteger<unsigned long long>(t);
        AddRule<bool>(t, {NumberRule::Kind::Any});
        AddRule<double>(t, {NumberRule::Kind::Any});
        AddRule<float>(t, {});
        AddRule<Vec2>(t, {});
        AddRule<Vec3>(t, {});
        AddRule<Vec4>(t, {});
        AddRule<Quat>(t, {});
        AddRule<Color>(t, {});
        return t;
    }();
    auto it = table.find(f.valueType);
    if (it != table.end()) return it->second;
    if (f.kind == FieldKind::Enum) return {NumberRule::Kind::Integer, true, 32};
    // Unknown value types most often read floats.
    return {};
}

// True when the number converts to an integer of `r.bits` bits without leaving its range. The
// three ways JSON stores a number are checked apart, since converting to a common type first could
// itself wrap or round.
bool IntegerFits(const Json& j, const NumberRule& r) {
    // The largest allowed value: 2147483647 for signed 32 bits, 255 for unsigned 8. 64 bits is
    // handled apart because shifting a 64-bit value by 64 is undefined.
    const uint64_t umax = r.bits >= 64 ? (r.isSigned ? uint64_t(INT64_MAX) : UINT64_MAX)
                                       : (uint64_t(1) << (r.isSigned ? r.bits - 1 : r.bits)) - 1;
    // Must come before the next test, as is_number_integer() is also true for unsigned numbers.
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= umax;
    if (j.is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so from parsed text only negative
        // ones get here and the lower bound is what matters for a signed rule. `-umax - 1` reaches
        // the minimum without overflow, for example -2147483647 - 1 for 32 bits.
        const int64_t x = j.get<int64_t>();
        if (!r.isSigned) return x >= 0 && uint64_t(x) <= umax;
        return x >= -int64_t(umax) - 1;
    }
    // Fractions are cut toward zero by the cast, so for unsigned 8 bits the open range -1 to 256
    // is right: -0.5 becomes 0 and 255.9 becomes 255. The limit is a power of two and so exact as
    // a double, unlike the largest 64-bit integers. NaN fails the comparisons and is refused.
    const double v = j.get<double>();
    const double limit = std::ldexp(1.0, r.isSigned ? r.bits - 1 : r.bits);
    return r.isSigned ? (v >= -limit && v < limit) : (v > -1.0 && v < limit);
}

// Applies the rule to every number at any level of `j`. Strings, booleans and nulls pass, because
// judging their type is left to the field's own fromJson. The depth bound keeps the recursion
// finite on values that did not go through DeeperThan.
bool NumbersFit(const Json& j, const NumberRule& r, int depth = 0) {
    if (depth > SceneData::MaxJsonDepth) return false;
    if (j.is_structured()) {
        for (const Json& e : j) {
            if (!NumbersFit(e, r, depth + 1)) return false;
        }
        return true;
    }
    if (!j.is_number() || r.kind == NumberRule::Kind::Any) return true;
    // Integers need no check here: even the largest 64-bit value, about 1.8e19, is far below
    // FLT_MAX. Infinity and NaN both fail the comparison.
    if (r.kind == NumberRule::Kind::Float)
        return !j.is_number_float() || std::fabs(j.get<double>()) <= FLT_MAX;
    return IntegerFits(j, r);
}

// Accepts exactly three plain numbers within float range and leaves `out` untouched otherwise. The
// element check is still needed after NumbersFit, which lets strings and nested arrays through.
bool ReadVec3(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3 || !NumbersFit(j, NumberRule{})) return false;
    for (const Json& e : j) {
        if (!e.is_number()) return false;
    }
    out = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return true;
}

// Bad means the key is known but its value does not fit, Unknown that the key is not an object
// property. Callers word their warnings by the difference, and in both cases the object is
// unchanged.
enum class PropertyResult { Set, Bad, Unknown };

// The object's own keys, shared by nodes, instances and "GameObject."/"Transform." overrides.
PropertyResult SetObjectProperty(GameObject& go, std::string_view key, const Json& v) {
    if (key == "name" || key == "tag") {
        if (!v.is_string()) return PropertyResult::Bad;
        if (key == "name") {
            go.SetName(v.get<std::string>());
        } else {
            go.SetTag(v.get<std::string>());
        }
        return PropertyResult::Set;
    }
    if (key == "layer") {
        // A number written as 3.0 is stored as floating point and is refused here. The wide range
        // check comes before the conversion to int64_t; the 0 to 31 limit follows.
        if (!v.is_number_integer() || !IntegerFits(v, {NumberRule::Kind::Integer, true, 32})) {
            return PropertyResult::Bad;
        }
        const int64_t layer = v.get<int64_t>();
        if (layer < 0 || layer > 31) return PropertyResult::Bad;
        go.SetLayer(static_cast<int>(layer));
        return PropertyResult::Set;
    }
    if (key == "active") {
        if (!v.is_boolean()) return PropertyResult::Bad;
        go.SetActive(v.get<bool>());
        return PropertyResult::Set;
    }
    if (key == "position" || key == "rotation" || key == "scale") {
        Vec3 x;
        if (!ReadVec3(v, x)) return PropertyResult::Bad;
        if (key == "position") {
            go.transform().SetLocalPosition(x);
        } else if (key == "rotation") {
            go.transform().SetLocalEulerAngles(x);
        } else {
            go.transform().SetLocalScale(x);
        }
        return PropertyResult::Set;
    }
    return PropertyResult::Unknown;
}

/* [SECTION] Reference paths */

// Resolves data paths among the objects being built; `roots` are the scene's roots (or the prefab's root).
class PathResolver final : public RefResolver {
  public:
    // Keeps a reference to `roots`, so the vector must outlive the resolver.
    PathResolver(GameObject* holder, const std::vector<GameObject*>& roots)
        : holder_(holder), roots_(roots) {}

    // Only failed lookups are recorded, which lets SetFields tell a broken path from a value of
    // the wrong type after fromJson has returned false.
    GameObject* Resolve(std::string_view path) const override {
        GameObject* found = Walk(path);
        if (found == nullptr) misses_.emplace_back(path);
        return found;
    }
    /// Paths asked for that found nothing, in order.
    const std::vector<std::string>& Misses() const { return misses_; }

  private:
    // Follows the path one part at a time from the holder, or from above the roots when it starts
    // with '/'. From a root A, "../B/C" goes up above the roots, then to root B, then to its child
    // C. An empty path or "." gives the holder itself, while a path that ends above the roots,
    // such as "/", gives nullptr.
    GameObject* Walk(std::string_view path) const {
        // `cur == nullptr` stands for the level above the roots.
        GameObject* cur = holder_;
        if (!path.empty() && path.front() == '/') {
            cur = nullptr;
            path.remove_prefix(1);
        }
        for (;;) {
            const size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            if (part == "..") {
                if (cur == nullptr) return nullptr;
                if (cur->Parent() != nullptr) {
                    // Going up from an object without a parent is allowed only for a listed root,
                    // because only there does a level above exist in which siblings can be looked
                    // up.
                    cur = cur->Parent();
                } else if (std::find(roots_.begin(), roots_.end(), cur) != roots_.end()) {
                    cur = nullptr;
                } else {
                    return nullptr;
                }
            } else if (!part.empty() && part != ".") {
                // Names need not be unique: the first match in root or child order wins. Empty
                // parts and "." never get here, so "A//B" and "A/./B" both mean "A/B".
                GameObject* next = nullptr;
                if (cur == nullptr) {
                    for (GameObject* r : roots_) {
                        if (r->Name() == part) {
                            next = r;
                            break;
                        }
                    }
                } else {
                    for (size_t i = 0; i < cur->ChildCount() && next == nullptr; ++i) {
                        if (cur->Child(i)->Name() == part) next = cur->Child(i);
                    }
                }
                if (next == nullptr) return nullptr;
                cur = next;
            }
            if (slash == std::string_view::npos) break;
            path.remove_prefix(slash + 1);
        }
        return cur;
    }

    GameObject* holder_;
    const std::vector<GameObject*>& roots_;
    // Mutable because Resolve is const in the interface but still has to note its misses.
    mutable std::vector<std::string> misses_;
};

/* [SECTION] Building */

struct PendingField {
    // A field value waiting for pass 2. All five are borrowed pointers: the document must stay
    // alive and unchanged, and the holder and component must not be destroyed, until SetFields has
    // run.
    GameObject* holder;
    Component* component;
    const TypeInfo* type;
    const FieldInfo* field;
    const Json* value;
};

// Levels in the hierarchy, counting `go` itself: 1 for an object without children, 2 for one with
// children but no grandchildren.
int Height(const GameObject& go) {
    int h = 0;
    for (size_t i = 0; i < go.ChildCount(); ++i)
        h = std::max(h, Height(*go.Child(i)));
    return h + 1;
}

// Falls back to "GameObject" for a missing or non-string name. It is also used in error messages,
// before the node has an object to ask for its name.
std::string NodeName(const Json& node) {
    auto it = node.find("name");
    return it != node.end() && it->is_string() ? it->get<std::string>() : "GameObject";
}

// Pass 1 creates every object and component and queues the fields; pass 2 (SetFields) sets them, so a
// reference may point anywhere in what was built. Nothing here is live: no lifecycle call runs while
// building.
class Builder {
  public:
    /// The override key that removes components instead of setting a field.
    static constexpr const char* RemoveKey = "removeComponents";

    // Keeps references to the label and the prefab finder, so both must outlive the builder.
    Builder(Runtime& rt, const std::string& label, const SceneData::PrefabFinder& prefabs)
        : rt_(rt), label_(label), prefabs_(prefabs) {}

    /// A node at `depth` (a root is 1) and its subtree; nullptr (logged) when it cannot be built.
    std::unique_ptr<GameObject> Node(const Json& node, int depth) {
        if (!node.is_object()) {
            Log::Error(label_ + ": an object entry is not a JSON object (skipped): " + Short(node));
            return nullptr;
        }
        if (depth > SceneData::MaxNodeDepth) {
            Log::Error(label_ + ": '" + NodeName(node) + "' is nested deeper than " +
                       std::to_string(SceneData::MaxNodeDepth) + " objects (skipped)");
            return nullptr;
        }
        // The presence of "prefab" alone decides, whatever its value: a "prefab" that is not a
        // string makes the node fail instead of turning it into a plain object.
        const bool instance = node.contains("prefab");
        std::unique_ptr<GameObject> go =
            instance ? Instance(node, depth) : rt_.CreateDetached(NodeName(node));
        // The last point where a node can fail. No field has been queued for it yet, so a
        // discarded object never leaves a pointer in `pending_`.
        if (!go) return nullptr;
        for (const auto& item : node.items()) {
            const std::string& key = item.key();
            if (key == "components" || key == "children" || key == "prefab") continue;
            // On a node without "prefab" the key falls through and is reported as unknown.
            if (key == "overrides" && instance) continue;
            switch (SetObjectProperty(*go, key, item.value())) {
                case PropertyResult::Set:
                    break;
                case PropertyResult::Bad:
                    Log::Warning(label_ + ": bad '" + key + "' on '" + go->Path() +
                                 "' (ignored): " + Short(item.value()));
                    break;
                case PropertyResult::Unknown:
                    Log::Warning(label_ + ": unknown key '" + key + "' on '" + go->Path() + "' (ignored)");
                    break;
            }
        }
        // Overrides come after the node's own keys, so an override of the instance root's position
        // wins over the node's "position". They come before the node's components and children, so
        // override targets and removals are looked up in the template copy alone.
        if (instance) {
            if (auto it = node.find("overrides"); it != node.end()) Overrides(*go, *it);
        }
        if (auto it = node.find("components"); it != node.end()) Components(*go, *it);
        if (auto it = node.find("children"); it != node.end()) Children(*go, *it, depth);
        return go;
    }

    /// Pass 2: sets every queued field; `roots` are where "/..." paths start.
    void SetFields(const std::vector<GameObject*>& roots) {
        for (const PendingField& p : pending_) {
            const std::string where = p.type->name + "." + p.field->name + " on '" + p.holder->Path() + "'";
            // Has to run before fromJson, which does the number casts the rule guards against. One
            // number out of range skips the whole field, including the rest of a list.
            if (!NumbersFit(*p.value, RuleFor(*p.field))) {
                Log::Warning(label_ + ": number out of range for " + where +
                             " (skipped): " + Short(*p.value));
                continue;
            }
            // A new resolver per field, so that its misses belong to this field and paths start
            // from this holder.
            PathResolver resolver(p.holder, roots);
            if (p.field->fromJson(*p.component, *p.value, &resolver)) continue;
            if (!resolver.Misses().empty()) {
                Log::Warning(label_ + ": reference '" + resolver.Misses().front() + "' in " + where +
                             " resolves to nothing (left at its default)");
            } else {
                Log::Warning(label_ + ": value does not fit " + where + " (skipped): " + Short(*p.value));
            }
        }
        pending_.clear();
    }

  private:
    std::unique_ptr<GameObject> Instance(const Json& node, int depth) {
        const Json& prefab = *node.find("prefab");
        if (!prefab.is_string()) {
            Log::Error(label_ + ": 'prefab' of '" + NodeName(node) + "' is not a resource path (skipped)");
            return nullptr;
        }
        const std::string path = prefab.get<std::string>();
        const GameObject* original = prefabs_ ? prefabs_(path) : nullptr;
        if (original == nullptr) {
            Log::Error(label_ + ": prefab '" + path + "' could not be loaded (instance '" + NodeName(node) +
                       "' skipped)");
            return nullptr;
        }
        // The copy's root takes the place of this node, hence the -1: at depth 3 a template of
        // height 4 reaches down to level 6. Checking here, before cloning, counts the template's
        // own levels, which Node never visits.
        if (depth - 1 + Height(*original) > SceneData::MaxNodeDepth) {
            Log::Error(label_ + ": instance of '" + path + "' would nest deeper than " +
                       std::to_string(SceneData::MaxNodeDepth) + " objects (skipped)");
            return nullptr;
        }
        // Only the copy is changed from here on; the template stays as it was for further
        // instances.
        return rt_.CloneDetached(*original);
    }

    void Overrides(GameObject& root, const Json& overrides) {
        if (!overrides.is_object()) {
            Log::Warning(label_ + ": 'overrides' of '" + root.Path() + "' is not an object (ignored)");
            return;
        }
        // Targets are looked up once, before any edit is applied, and keep pointers into the
        // document. An empty key means the instance root, other keys are looked up with FindChild.
        std::vector<std::pair<GameObject*, const Json*>> targets;
        for (const auto& entry : overrides.items()) {
            GameObject* target = entry.key().empty() ? &root : root.FindChild(entry.key());
            if (target == nullptr) {
                Log::Warning(label_ + ": override target '" + entry.key() + "' is not in instance '" +
                             root.Path() + "' (ignored)");
                continue;
            }
            if (!entry.value().is_object()) {
                Log::Warning(label_ + ": overrides for '" + target->Path() + "' are not an object (ignored)");
                continue;
            }
            targets.emplace_back(target, &entry.value());
        }
        // Removals first, all of them: a field queued for a component removed afterwards would dangle, and
        // two keys may name the same object.
        for (const auto& [target, edits] : targets) {
            if (auto it = edits->find(RemoveKey); it != edits->end()) RemoveComponents(*target, *it);
        }
        for (const auto& [target, edits] : targets) {
            for (const auto& item : edits->items()) {
                // Fields are queued in document order and set in that order, so when two keys name
                // the same object and field, the later one stays.
                if (item.key() != RemoveKey) Override(*target, item.key(), item.value());
            }
        }
    }

    // The template copy is detached and asleep, so a component can go at once without a lifecycle call.
    void RemoveComponents(GameObject& target, const Json& types) {
        if (!types.is_array()) {
            Log::Warning(label_ + ": override " + RemoveKey + " on '" + target.Path() +
                         "' is not a list of type names (ignored)");
            return;
        }
        for (const Json& type : types) {
            // Each list entry removes one component, so an object with two of a type needs the
            // name listed twice to lose both. An entry that is not a string takes the same warning
            // path as a type that is not found.
            Component* c =
                type.is_string() ? target.FindComponentByTypeName(type.get<std::string>()) : nullptr;
            if (c == nullptr) {
                Log::Warning(label_ + ": override " + RemoveKey + ": no component " + Short(type) + " on '" +
                             target.Path() + "' (ignored)");
                continue;
            }
            rt_.DestroyImmediate(c);
        }
    }

    void Override(GameObject& target, const std::string& key, const Json& value) {
        // Splits at the first dot: "Mover.speed" gives type "Mover" and field "speed", and any
        // further dots stay in the field name.
        const size_t dot = key.find('.');
        if (dot == std::string::npos) {
            Log::Warning(label_ + ": override '" + key + "' on '" + target.Path() +
                         "' is not Type.field (ignored)");
            return;
        }
        const std::string type = key.substr(0, dot);
        const std::string field = key.substr(dot + 1);
        // These two names are handled alike and share one set of keys, so "GameObject.position"
        // works as well as "Transform.position". They are applied at once, while component fields
        // wait for pass 2 because they may hold references.
        if (type == "GameObject" || type == "Transform") {
            const PropertyResult r = SetObjectProperty(target, field, value);
            if (r != PropertyResult::Set) {
                Log::Warning(label_ + ": override " + key + " on '" + target.Path() + "' " +
                             (r == PropertyResult::Bad ? "has a bad value" : "is unknown") + " (ignored)");
            }
            return;
        }
        Component* c = target.FindComponentByTypeName(type);
        const TypeInfo* info = c ? TypeRegistry::Get().TypeOf(*c) : nullptr;
        if (info == nullptr) {
            Log::Warning(label_ + ": override " + key + ": no component " + type + " on '" + target.Path() +
                         "' (ignored)");
            return;
        }
        const FieldInfo* f = info->FindField(field);
        if (f == nullptr) {
            Log::Warning(label_ + ": override " + key + ": " + info->name + " has no field '" + field +
                         "' (ignored)");
            return;
        }
        // Removals for the whole instance are already done, so `c` stays valid until SetFields.
        pending_.push_back({&target, c, info, f, &value});
    }

    void Components(GameObject& go, const Json& list) {
        if (!list.is_array()) {
            Log::Warning(label_ + ": 'components' of '" + go.Path() + "' is not a list (ignored)");
            return;
        }
        for (const Json& c : list)
            AddComponent(go, c);
    }

    // Creates the component at once but only queues its fields. A bad entry in "fields" costs that
    // field alone; the component is kept with its default there.
    void AddComponent(GameObject& go, const Json& data) {
        if (!data.is_object()) {
            Log::Error(label_ + ": a component of '" + go.Path() + "' is not a JSON object (skipped)");
            return;
        }
        auto typeIt = data.find("type");
        if (typeIt == data.end() || !typeIt->is_string()) {
            Log::Error(label_ + ": a component of '" + go.Path() + "' has no \"type\" (skipped)");
            return;
        }
        const std::string typeName = typeIt->get<std::string>();
        const TypeInfo* info = TypeRegistry::Get().Find(typeName);
        // A registered type without a create function cannot be built from data and is reported
        // like an unknown one.
        if (info == nullptr || !info->create) {
            Log::Error(label_ + ": unknown component type '" + typeName + "' on '" + go.Path() +
                       "' (skipped)");
            return;
        }
        Component* c = go.AddComponent(info->create());
        for (const auto& item : data.items()) {
            const std::string& key = item.key();
            const Json& value = item.value();
            if (key == "type") continue;
            if (key == "enabled") {
                if (value.is_boolean()) {
                    c->SetEnabled(value.get<bool>());
                } else {
                    Log::Warning(label_ + ": 'enabled' of " + typeName + " on '" + go.Path() +
                                 "' is not true or false (ignored)");
                }
            } else if (key == "fields") {
                if (!value.is_object()) {
                    Log::Warning(label_ + ": 'fields' of " + typeName + " on '" + go.Path() +
                                 "' is not an object (ignored)");
                    continue;
                }
                for (const auto& field : value.items()) {
                    const FieldInfo* f = info->FindField(field.key());
                    if (f == nullptr) {
                        Log::Warning(label_ + ": unknown field " + typeName + "." + field.key() + " on '" +
                                     go.Path() + "' (ignored)");
                        continue;
                    }
                    pending_.push_back({&go, c, info, f, &field.value()});
                }
            } else {
                Log::Warning(label_ + ": unknown key '" + key + "' in " + typeName + " on '" + go.Path() +
                             "' (ignored)");
            }
        }
    }

    void Children(GameObject& go, const Json& list, int depth) {
        if (!list.is_array()) {
            Log::Warning(label_ + ": 'children' of '" + go.Path() + "' is not a list (ignored)");
            return;
        }
        for (const Json& n : list) {
            // A child that fails to build has already logged why; its siblings are still built.
            // The child is complete with its own subtree before it is adopted.
            if (auto child = Node(n, depth + 1)) go.AdoptChild(std::move(child));
        }
    }

    Runtime& rt_;
    const std::string& label_;
    const SceneData::PrefabFinder& prefabs_;
    std::vector<PendingField> pending_;  // pointers into the hierarchy and the document being built
};

/* [SECTION] Writing */

// Sees every handle a field copy passes through, in order, and leaves them as they are.
class HandleRecorder final : public RefRemap {
  public:
    ObjectId Map(ObjectId id) const override {
        ids.push_back(id);
        return id;
    }
    // One id per handle in the order visited, filled from the const Map, hence mutable.
    mutable std::vector<ObjectId> ids;
};

// The path Walk would follow from `holder` to `target`: ".." for each step up to the nearest
// common ancestor, then names down. For holder A/B and target A/C the ancestor is A, giving
// "../C"; for the holder's parent it is "..", for a direct child just its name. Without a common
// ancestor the result starts with '/' and is looked up from the roots.
std::string RelativePath(const GameObject& holder, const GameObject& target) {
    if (&holder == &target) return ".";
    std::vector<const GameObject*> up;
    for (const GameObject* g = &holder; g; g = g->Parent())
        up.push_back(g);
    std::vector<const GameObject*> down;
    for (const GameObject* g = &target; g; g = g->Parent()) {
        auto it = std::find(up.begin(), up.end(), g);
        if (it != up.end()) {
            std::string path;
            for (auto i = up.begin(); i != it; ++i)
                path += path.empty() ? ".." : "/..";
            for (auto d = down.rbegin(); d != down.rend(); ++d) {
                if (!path.empty()) path += '/';
                path += (*d)->Name();
            }
            return path;
        }
        down.push_back(g);
    }
    return "/" + target.Path();
}

// Gathers strings and nulls in document order, as a reference is written as one or the other.
// Objects and numbers are passed over. The pointers stay valid only while the array is not
// resized.
void CollectLeaves(Json& j, std::vector<Json*>& out, int depth) {
    if (depth > SceneData::MaxJsonDepth) return;
    if (j.is_array()) {
        for (Json& e : j)
            CollectLeaves(e, out, depth + 1);
    } else if (j.is_string() || j.is_null()) {
        out.push_back(&j);
    }
}

// FieldTraits<Ref<T>> writes the target's scene path; data wants a path relative to the holder.
void RewriteReferences(const GameObject& holder, Component& c, const FieldInfo& f, Json& value) {
    HandleRecorder recorder;
    // Copying the field onto itself changes nothing and walks every handle it holds.
    f.copy(c, c, recorder);
    std::vector<Json*> leaves;
    CollectLeaves(value, leaves, 0);
    // Handles and JSON leaves are paired by position, so the counts must agree; otherwise the
    // value is left as toJson wrote it. A list of plain strings has leaves but no handles and is
    // kept unchanged by the same test.
    if (recorder.ids.empty() || leaves.size() != recorder.ids.size()) return;
    for (size_t i = 0; i < leaves.size(); ++i) {
        Object* o = Object::Find(recorder.ids[i]);
        const GameObject* target = dynamic_cast<const GameObject*>(o);
        // A reference to a component is written as the path of its object. An id that finds no
        // object, or one that is neither kind, becomes null.
        if (const auto* comp = dynamic_cast<const Component*>(o)) target = &comp->gameObject();
        *leaves[i] = target ? Json(RelativePath(holder, *target)) : Json(nullptr);
    }
}

// Writes the same keys that Builder reads. No "prefab" key is written, so an instance is saved as
// plain nodes with its full contents. `out` is assigned only on success, and a branch that is too
// deep fails the whole save, not just that branch.
bool SaveInto(const GameObject& go, Json& out, int depth) {
    if (depth > SceneData::MaxNodeDepth) return false;
    Json n = Json::object();
    n["name"] = go.Name();
    n["tag"] = go.Tag();
    n["layer"] = go.Layer();
    n["active"] = go.ActiveSelf();
    n["position"] = FieldTraits<Vec3>::ToJson(go.transform().LocalPosition());
    n["rotation"] = FieldTraits<Vec3>::ToJson(go.transform().LocalEulerAngles());
    n["scale"] = FieldTraits<Vec3>::ToJson(go.transform().LocalScale());
    Json components = Json::array();
    for (const auto& c : go.Components()) {
        const TypeInfo* info = TypeRegistry::Get().TypeOf(*c);
        if (info == nullptr) {
            Log::Warning("SaveNodeJson: component " + c->TypeName() + " on '" + go.Path() +
                         "' is not registered (not written)");
            continue;
        }
        Json fields = Json::object();
        for (const FieldInfo* f : info->AllFields()) {
            Json value = f->toJson(*c);
            // Only these kinds are rewritten to relative paths; other values go out as toJson
            // gives them.
            if (f->kind == FieldKind::Ref || f->kind == FieldKind::List) RewriteReferences(go, *c, *f, value);
            fields[f->name] = std::move(value);
        }
        Json entry = Json::object();
        entry["type"] = info->name;
        entry["enabled"] = c->Enabled();
        entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) n["components"] = std::move(components);
    if (go.ChildCount() > 0) {
        Json children = Json::array();
        for (size_t i = 0; i < go.ChildCount(); ++i) {
            Json child;
            if (!SaveInto(*go.Child(i), child, depth + 1)) return false;
            children.push_back(std::move(child));
        }
        n["children"] = std::move(children);
    }
    out = std::move(n);
    return true;
}

std::string TooDeep(const std::string& label) {
    return label + ": nested deeper than " + std::to_string(SceneData::MaxJsonDepth) + " levels";
}

}  // namespace

// The depth check comes right after parsing, so that the recursive code that later handles the
// document meets a bounded one.
std::optional<Json> SceneData::Parse(std::string_view text, const std::string& label) {
    std::string error;
    std::optional<Json> doc = ParseJson(text, &error);
    if (!doc) {
        Log::Error(label + ": malformed JSON: " + error);
        return std::nullopt;
    }
    if (DeeperThan(*doc, MaxJsonDepth)) {
        Log::Error(TooDeep(label));
        return std::nullopt;
    }
    return doc;
}

// Fails only on a document of the wrong shape, and then before anything is built, so `scene` is
// untouched. Nodes that cannot be built are skipped and the result is still true. A document
// without "objects" is a valid empty scene.
bool SceneData::BuildScene(Runtime& rt, Scene& scene, const Json& doc, const std::string& label,
                           const PrefabFinder& prefabs) {
    if (!doc.is_object()) {
        Log::Error(label + ": not a scene (expected {\"objects\": [...]})");
        return false;
    }
    // Checked again although Parse does so, because `doc` may come from a caller that did not use
    // Parse.
    if (DeeperThan(doc, MaxJsonDepth)) {
        Log::Error(TooDeep(label));
        return false;
    }
    const Json* objects = nullptr;
    for (const auto& item : doc.items()) {
        if (item.key() != "objects") {
            Log::Warning(label + ": unknown key '" + item.key() + "' (ignored)");
        } else if (!item.value().is_array()) {
            Log::Error(label + ": \"objects\" is not a list");
            return false;
        } else {
            objects = &item.value();
        }
    }
    Builder builder(rt, label, prefabs);
    // `owned` keeps the roots alive during the build, and `roots` lists the same objects in the
    // same order for path lookups.
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> roots;
    if (objects) {
        for (const Json& node : *objects) {
            if (auto go = builder.Node(node, 1)) {
                roots.push_back(go.get());
                owned.push_back(std::move(go));
            }
        }
    }
    // All roots must exist before fields are set, as a reference may point from one root into
    // another. Adoption comes last, so no object enters the scene with its fields still unset.
    builder.SetFields(roots);
    for (auto& go : owned)
        rt.Adopt(std::move(go), &scene);
    return true;
}

std::unique_ptr<GameObject> SceneData::BuildDetached(Runtime& rt, const Json& node, const std::string& label,
                                                     const PrefabFinder& prefabs,
                                                     const std::string& defaultName) {
    if (!node.is_object()) {
        Log::Error(label + ": not an object node: " + Short(node));
        return nullptr;
    }
    if (DeeperThan(node, MaxJsonDepth)) {
        Log::Error(TooDeep(label));
        return nullptr;
    }
    Builder builder(rt, label, prefabs);
    std::unique_ptr<GameObject> root = builder.Node(node, 1);
    if (!root) return nullptr;
    // Before pass 2: "/Name/..." paths start with the root's final name.
    if (!node.contains("name") && !defaultName.empty()) root->SetName(defaultName);
    builder.SetFields({root.get()});
    return root;
}

// Starts at depth 1, the count Builder uses for a root, so saving and building apply the same
// object limit.
std::optional<Json> SceneData::SaveNode(const GameObject& go) {
    Json out;
    if (!SaveInto(go, out, 1)) {
        Log::Error("SaveNodeJson: '" + go.Path() + "' is nested deeper than " + std::to_string(MaxNodeDepth) +
                   " objects");
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> SaveNodeJson(const GameObject& go) {
    std::optional<Json> node = SceneData::SaveNode(go);
    if (!node) return std::nullopt;
    try {
        // Indents by 2 and keeps non-ASCII text as it is. With the replace handler, invalid UTF-8
        // in a name or string becomes the replacement character; the default handler would throw
        // and lose the whole save.
        return node->dump(2, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::Error(std::string("SaveNodeJson: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace engine
