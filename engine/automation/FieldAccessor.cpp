/*
 * Turns a name such as Mover.speed into two closures that read and write the value as text, plus
 * the way to compare it. Find serves GameObject and Transform from fixed branches and looks other
 * types up among the object's components and in the type registry. The closures hold raw pointers
 * to the object, its transform or its component, so they must not outlive them.
 */
#include "engine/automation/FieldAccessor.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

using Getter = std::function<std::string()>;
using Setter = std::function<bool(std::string_view)>;

// Wraps a typed store function into a text setter. The text is parsed into a fresh V first and
// store runs only on success, so text that does not parse leaves the object as it was.
template <typename V>
Setter ParsedSetter(std::function<void(const V&)> store) {
    return [store = std::move(store)](std::string_view text) {
        V v{};
        if (!FieldTraits<V>::FromText(text, v)) return false;
        store(v);
        return true;
    };
}

// Fills in the closures and the comparison for a known field and returns false for an unknown one.
// What a branch leaves alone keeps the caller's default: name and tag stay compared as strings,
// and a field without a setter stays read-only.
bool FindPseudoField(GameObject& go, std::string_view type, std::string_view field, Getter& get, Setter& set,
                     CompareAs& as) {
    GameObject* g = &go;
    Transform* t = &go.transform();
    if (type == "GameObject") {
        if (field == "active" || field == "activeSelf") {
            const bool inHierarchy = field == "active";
            get = [g, inHierarchy] {
                return FieldTraits<bool>::ToText(inHierarchy ? g->ActiveInHierarchy() : g->ActiveSelf());
            };
            // Both names write the own flag, so active may still read false after being set to
            // true when a parent is inactive.
            set = ParsedSetter<bool>([g](const bool& v) { g->SetActive(v); });
            as = CompareAs::Bool;
        } else if (field == "name") {
            get = [g] { return g->Name(); };
            set = [g](std::string_view v) {
                g->SetName(std::string(v));
                return true;
            };
        } else if (field == "tag") {
            get = [g] { return g->Tag(); };
            set = [g](std::string_view v) {
                g->SetTag(std::string(v));
                return true;
            };
        } else if (field == "layer") {
            get = [g] { return std::to_string(g->Layer()); };
            set = [g](std::string_view text) {
                int64_t v = 0;
                // The range is checked on the 64-bit value before it is narrowed to int, so -1, 32
                // and numbers too large for an int are all refused.
                if (!detail::ParseInt64(text, v) || v < 0 || v > 31) return false;
                g->SetLayer(static_cast<int>(v));
                return true;
            };
            as = CompareAs::Integer;
        } else if (field == "childCount") {
            // No setter is assigned, and the empty set_ is what makes Writable and Set return
            // false.
            get = [g] { return std::to_string(g->ChildCount()); };
            as = CompareAs::Integer;
        } else {
            return false;
        }
        return true;
    }
    if (type == "Transform") {
        using VT = FieldTraits<Vec3>;
        as = CompareAs::Vector;
        // The vector comparison set above holds for positions and scale; the two Euler angle
        // branches replace it so that values a full turn apart count as equal.
        if (field == "position") {
            get = [t] { return VT::ToText(t->Position()); };
            set = ParsedSetter<Vec3>([t](const Vec3& v) { t->SetPosition(v); });
        } else if (field == "localPosition") {
            get = [t] { return VT::ToText(t->LocalPosition()); };
            set = ParsedSetter<Vec3>([t](const Vec3& v) { t->SetLocalPosition(v); });
        } else if (field == "eulerAngles") {
            get = [t] { return VT::ToText(t->EulerAngles()); };
            set = ParsedSetter<Vec3>([t](const Vec3& v) { t->SetEulerAngles(v); });
            as = CompareAs::Angles;
        } else if (field == "localEulerAngles") {
            get = [t] { return VT::ToText(t->LocalEulerAngles()); };
            set = ParsedSetter<Vec3>([t](const Vec3& v) { t->SetLocalEulerAngles(v); });
            as = CompareAs::Angles;
        } else if (field == "localScale") {
            get = [t] { return VT::ToText(t->LocalScale()); };
            set = ParsedSetter<Vec3>([t](const Vec3& v) { t->SetLocalScale(v); });
        } else {
            return false;
        }
        return true;
    }
    return false;
}

CompareAs ComparisonFor(const FieldInfo& f) {
    // The switch has no default label, so compilers can warn when a new FieldKind is not handled.
    // The return after it covers values outside the enum and falls back to comparing text.
    switch (f.kind) {
        case FieldKind::Bool:
            return CompareAs::Bool;
        case FieldKind::Int:
            return CompareAs::Integer;
        case FieldKind::Float:
            return CompareAs::Float;
        case FieldKind::Vector:
            // Rotations are written as Euler angles.
            return f.valueType == typeid(Quat) ? CompareAs::Angles : CompareAs::Vector;
        case FieldKind::Color:
            return CompareAs::Color;
        case FieldKind::Enum:
            return CompareAs::Enum;
        case FieldKind::Ref:
            return CompareAs::Object;
        case FieldKind::String:
        case FieldKind::List:
        case FieldKind::Other:
            return CompareAs::String;
    }
    return CompareAs::String;
}

}  // namespace

std::optional<FieldAccessor> FieldAccessor::Find(GameObject& go, std::string_view name, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<FieldAccessor> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The name is split at the first dot, so "A.b.c" means field "b.c" of type "A". "Mover",
    // ".speed" and "Mover." are refused below because one side is missing.
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) {
        return fail("'" + std::string(name) + "' is not Component.field");
    }
    const std::string_view type = name.substr(0, dot);
    const std::string_view field = name.substr(dot + 1);

    FieldAccessor a;
    // These two names are settled before the component lookup, so a component type registered
    // under either name cannot be reached here.
    if (type == "GameObject" || type == "Transform") {
        if (!FindPseudoField(go, type, field, a.get_, a.set_, a.as_)) {
            return fail(std::string(type) + " has no field '" + std::string(field) + "'");
        }
        return a;
    }

    Component* c = go.FindComponentByTypeName(type);
    if (c == nullptr) {
        // The registry is asked only to choose the message: a type name it does not know is
        // reported differently from a known type this object lacks.
        if (TypeRegistry::Get().Find(type) == nullptr) {
            return fail("no component type '" + std::string(type) + "'");
        }
        return fail("'" + go.Name() + "' has no " + std::string(type));
    }
    // Fields come from the registered type of the component that was found. A component without
    // type information ends in the same "has no field" error as a misspelt field.
    const TypeInfo* info = TypeRegistry::Get().TypeOf(*c);
    const FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (f == nullptr) return fail(std::string(type) + " has no field '" + std::string(field) + "'");
    // The component and field are captured as pointers and no value is copied, so each Get reads
    // the value as it is at that moment.
    a.get_ = [c, f] { return f->toText(*c); };
    a.set_ = [c, f](std::string_view text) { return f->fromText(*c, text); };
    a.as_ = ComparisonFor(*f);
    // The enum's names are needed to compare by name; with a null enum_ only numeric text can be
    // matched.
    if (a.as_ == CompareAs::Enum) a.enum_ = TypeRegistry::Get().FindEnum(f->valueType);
    return a;
}

}  // namespace engine
