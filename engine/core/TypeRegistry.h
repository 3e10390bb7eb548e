#pragma once
// The reflection table: component types by name with their serialisable fields, and enum names. Scenes and
// prefabs are built through it, Instantiate copies fields through it, and the script console reads and sets
// fields through it.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

using FieldJson = nlohmann::ordered_json;

/// Resolves object paths written in scene and prefab data, relative to the object holding the field.
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    /// "" or "." is the object itself, ".." its parent, "A/B" a descendant, "../A" a sibling, "/A/B" a path
    /// from the root of the scene or prefab being built. nullptr when nothing is there.
    virtual GameObject* Resolve(std::string_view path) const = 0;
};

/// Maps ids of an original hierarchy to its clone while instantiating; unmapped ids stay as they are.
class RefRemap {
  public:
    virtual ~RefRemap() = default;
    virtual ObjectId Map(ObjectId id) const = 0;
};

enum class FieldKind { Bool, Int, Float, String, Vector, Color, Enum, Ref, List, Other };

/// Names and values of a registered enum type.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
    std::optional<int64_t> ValueOf(std::string_view name) const;
    std::string NameOf(int64_t value) const;  // the number as text when it has no name
};

class TypeRegistry;

/// How one value type is written to and read from data and text. Specialise for new value types.
template <typename V, typename Enable = void>
struct FieldTraits;

namespace detail {
std::string FormatFloat(double v);
bool ParseDouble(std::string_view s, double& out);
bool ParseInt64(std::string_view s, int64_t& out);
bool ParseBool(std::string_view s, bool& out);
std::vector<std::string> SplitVectorText(std::string_view s);
const EnumInfo* FindEnum(std::type_index t);
GameObject* ResolveTextPath(std::string_view path);

/// Converts without undefined behaviour: false when `v` does not fit the target type.
template <typename To>
bool NumberFits(double v) {
    if (std::isnan(v)) return std::is_floating_point_v<To>;
    if constexpr (std::is_floating_point_v<To>) {
        return std::isinf(v) ||
               (v >= -double(std::numeric_limits<To>::max()) && v <= double(std::numeric_limits<To>::max()));
    } else {
        return v >= double(std::numeric_limits<To>::lowest()) &&
               v < double(std::numeric_limits<To>::max()) + 1.0;
    }
}
/// True when the integer `x` fits the integral type To.
template <typename To>
bool IntFits(int64_t x) {
    if constexpr (std::is_signed_v<To>) {
        return x >= int64_t(std::numeric_limits<To>::lowest()) &&
               x <= int64_t(std::numeric_limits<To>::max());
    } else {
        return x >= 0 && uint64_t(x) <= uint64_t(std::numeric_limits<To>::max());
    }
}
/// Reads a JSON number into V when it is a number and fits.
template <typename V>
bool NumberFromJson(const FieldJson& j, V& out) {
    if (j.is_number_integer()) {
        if constexpr (std::is_integral_v<V>) {
            if (j.is_number_unsigned()) {
                const uint64_t u = j.get<uint64_t>();
                if (u > uint64_t(std::numeric_limits<V>::max())) return false;
                out = static_cast<V>(u);
                return true;
            }
            const int64_t i = j.get<int64_t>();
            if (!IntFits<V>(i)) return false;
            out = static_cast<V>(i);
            return true;
        }
    }
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!NumberFits<V>(d)) return false;
    out = static_cast<V>(d);
    return true;
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static FieldJson ToJson(const bool& v) { return v; }
    static bool FromJson(const FieldJson& j, bool& v, const RefResolver*) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number())
            v = j.get<double>() != 0;
        else
            return false;
        return true;
    }
    static std::string ToText(const bool& v) { return v ? "true" : "false"; }
    static bool FromText(std::string_view s, bool& v) { return detail::ParseBool(s, v); }
};

template <typename V>
struct FieldTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static constexpr FieldKind kind = FieldKind::Int;
    static FieldJson ToJson(const V& v) { return v; }
    static bool FromJson(const FieldJson& j, V& v, const RefResolver*) {
        return detail::NumberFromJson(j, v);
    }
    static std::string ToText(const V& v) { return std::to_string(v); }
    static bool FromText(std::string_view s, V& v) {
        int64_t x;
        if (!detail::ParseInt64(s, x) || !detail::IntFits<V>(x)) return false;
        v = static_cast<V>(x);
        return true;
    }
};

template <typename V>
struct FieldTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static constexpr FieldKind kind = FieldKind::Float;
    static FieldJson ToJson(const V& v) { return v; }
    static bool FromJson(const FieldJson& j, V& v, const RefResolver*) {
        return detail::NumberFromJson(j, v);
    }
    static std::string ToText(const V& v) { return detail::FormatFloat(v); }
    static bool FromText(std::string_view s, V& v) {
        double x;
        if (!detail::ParseDouble(s, x) || !detail::NumberFits<V>(x)) return false;
        v = static_cast<V>(x);
        return true;
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static FieldJson ToJson(const std::string& v) { return v; }
    static bool FromJson(const FieldJson& j, std::string& v, const RefResolver*) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    }
    static std::string ToText(const std::string& v) { return v; }
    static bool FromText(std::string_view s, std::string& v) {
        v = std::string(s);
        return true;
    }
};

template <int N, typename VecT>
struct VecFieldTraits {
    static constexpr FieldKind kind = FieldKind::Vector;
    static FieldJson ToJson(const VecT& v) {
        FieldJson a = FieldJson::array();
        for (int i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
    static bool FromJson(const FieldJson& j, VecT& v, const RefResolver*) {
        if (!j.is_array() || j.size() != N) return false;
        VecT out{};
        for (int i = 0; i < N; ++i) {
            float f;
            if (!detail::NumberFromJson(j[i], f)) return false;
            out[i] = f;
        }
        v = out;
        return true;
    }
    static std::string ToText(const VecT& v) {
        std::string s = "(";
        for (int i = 0; i < N; ++i) {
            if (i) s += ", ";
            s += detail::FormatFloat(v[i]);
        }
        return s + ")";
    }
    static bool FromText(std::string_view s, VecT& v) {
        const auto parts = detail::SplitVectorText(s);
        if (parts.size() != N) return false;
        VecT out{};
        for (int i = 0; i < N; ++i) {
            double x;
            if (!detail::ParseDouble(parts[i], x) || !detail::NumberFits<float>(x)) return false;
            out[i] = static_cast<float>(x);
        }
        v = out;
        return true;
    }
};
template <>
struct FieldTraits<Vec2> : VecFieldTraits<2, Vec2> {};
template <>
struct FieldTraits<Vec3> : VecFieldTraits<3, Vec3> {};
template <>
struct FieldTraits<Vec4> : VecFieldTraits<4, Vec4> {};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
    static constexpr FieldKind kind = FieldKind::Vector;
    static FieldJson ToJson(const Quat& q) { return FieldTraits<Vec3>::ToJson(math::EulerAngles(q)); }
    static bool FromJson(const FieldJson& j, Quat& q, const RefResolver* r) {
        Vec3 e;
        if (!FieldTraits<Vec3>::FromJson(j, e, r)) return false;
        q = math::Euler(e);
        return true;
    }
    static std::string ToText(const Quat& q) { return FieldTraits<Vec3>::ToText(math::EulerAngles(q)); }
    static bool FromText(std::string_view s, Quat& q) {
        Vec3 e;
        if (!FieldTraits<Vec3>::FromText(s, e)) return false;
        q = math::Euler(e);
        return true;
    }
};

/// Colours are [r, g, b, a] (a optional) or "#RRGGBB[AA]".
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static FieldJson ToJson(const Color& c) { return FieldJson::array({c.r, c.g, c.b, c.a}); }
    static bool FromJson(const FieldJson& j, Color& c, const RefResolver*);
    static std::string ToText(const Color& c);
    static bool FromText(std::string_view s, Color& c);
};

template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static FieldJson ToJson(const E& v) {
        if (const EnumInfo* info = detail::FindEnum(typeid(E))) return info->NameOf(static_cast<int64_t>(v));
        return static_cast<int64_t>(v);
    }
    static bool FromJson(const FieldJson& j, E& v, const RefResolver*) {
        if (j.is_number_integer()) {
            std::underlying_type_t<E> raw;
            if (!detail::NumberFromJson(j, raw)) return false;
            v = static_cast<E>(raw);
            return true;
        }
        if (j.is_string()) return FromText(j.get<std::string>(), v);
        return false;
    }
    static std::string ToText(const E& v) {
        if (const EnumInfo* info = detail::FindEnum(typeid(E))) return info->NameOf(static_cast<int64_t>(v));
        return std::to_string(static_cast<int64_t>(v));
    }
    static bool FromText(std::string_view s, E& v) {
        int64_t x;
        if (detail::ParseInt64(s, x)) {
            if (!detail::IntFits<std::underlying_type_t<E>>(x)) return false;
            v = static_cast<E>(x);
            return true;
        }
        if (const EnumInfo* info = detail::FindEnum(typeid(E))) {
            if (auto val = info->ValueOf(s)) {
                v = static_cast<E>(*val);
                return true;
            }
        }
        return false;
    }
};

/// References are written as object paths (see RefResolver); a component reference names the object that
/// carries the component, and the first component of the field's type on it is taken.
template <typename T>
struct FieldTraits<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::Ref;
    /// Written as a path from the scene's roots ("/Site/JunkYard1"), which reads back from any object.
    static FieldJson ToJson(const Ref<T>& r) {
        T* t = r.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return "/" + t->Path();
        } else {
            return "/" + t->gameObject().Path();
        }
    }
    static bool FromJson(const FieldJson& j, Ref<T>& r, const RefResolver* resolver) {
        if (j.is_null()) {
            r = nullptr;
            return true;
        }
        if (!j.is_string() || resolver == nullptr) return false;
        return Bind(resolver->Resolve(j.get<std::string>()), r);
    }
    static std::string ToText(const Ref<T>& r) {
        T* t = r.Get();
        if (!t) return "none";
        if constexpr (std::is_same_v<T, GameObject>) {
            return t->Path();
        } else {
            return t->gameObject().Path();
        }
    }
    static bool FromText(std::string_view s, Ref<T>& r) {
        if (s == "none" || s == "null") {
            r = nullptr;
            return true;
        }
        return Bind(detail::ResolveTextPath(s), r);
    }
    static void Remap(Ref<T>& r, const RefRemap& m) { r = Ref<T>::FromId(m.Map(r.Id())); }

  private:
    static bool Bind(GameObject* go, Ref<T>& r) {
        if (go == nullptr) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            r = go;
        } else {
            T* c = go->GetComponent<T>();
            if (c == nullptr) return false;
            r = c;
        }
        return true;
    }
};

template <typename V>
struct FieldTraits<std::vector<V>> {
    static constexpr FieldKind kind = FieldKind::List;
    static FieldJson ToJson(const std::vector<V>& v) {
        FieldJson a = FieldJson::array();
        for (const V& e : v)
            a.push_back(FieldTraits<V>::ToJson(e));
        return a;
    }
    static bool FromJson(const FieldJson& j, std::vector<V>& v, const RefResolver* r) {
        if (!j.is_array()) return false;
        std::vector<V> out;
        out.reserve(j.size());
        for (const auto& e : j) {
            V x{};
            if (!FieldTraits<V>::FromJson(e, x, r)) return false;
            out.push_back(std::move(x));
        }
        v = std::move(out);
        return true;
    }
    static std::string ToText(const std::vector<V>& v) { return ToJson(v).dump(); }
    static bool FromText(std::string_view s, std::vector<V>& v) {
        auto j = FieldJson::parse(s, nullptr, false);
        if (j.is_discarded()) return false;
        return FromJson(j, v, nullptr);
    }
    static void Remap(std::vector<V>& v, const RefRemap& m) {
        if constexpr (requires(V & x) { FieldTraits<V>::Remap(x, m); }) {
            for (V& e : v)
                FieldTraits<V>::Remap(e, m);
        }
    }
};

/// One serialisable field of a component type.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    std::type_index valueType = typeid(void);
    std::function<FieldJson(const Component&)> toJson;
    std::function<bool(Component&, const FieldJson&, const RefResolver*)> fromJson;
    std::function<std::string(const Component&)> toText;
    std::function<bool(Component&, std::string_view)> fromText;
    /// Copies the value from one component to another of the same type, remapping references.
    std::function<void(const Component&, Component&, const RefRemap&)> copy;
};

/// A registered component type.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;                       // own fields, then the bases' (see AllFields)
    const TypeInfo* base = nullptr;

    /// Own fields and those of the bases, base fields first.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;
};

template <typename T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// Inherits the fields of an already registered base type.
    template <typename B>
    TypeBuilder& Base();

    /// Registers a member as a serialisable field.
    template <typename V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<V>::kind;
        f.valueType = typeid(V);
        f.toJson = [member](const Component& c) {
            return FieldTraits<V>::ToJson(static_cast<const T&>(c).*member);
        };
        f.fromJson = [member](Component& c, const FieldJson& j, const RefResolver* r) {
            V tmp = static_cast<T&>(c).*member;
            if (!FieldTraits<V>::FromJson(j, tmp, r)) return false;
            static_cast<T&>(c).*member = std::move(tmp);
            return true;
        };
        f.toText = [member](const Component& c) {
            return FieldTraits<V>::ToText(static_cast<const T&>(c).*member);
        };
        f.fromText = [member](Component& c, std::string_view s) {
            V tmp = static_cast<T&>(c).*member;
            if (!FieldTraits<V>::FromText(s, tmp)) return false;
            static_cast<T&>(c).*member = std::move(tmp);
            return true;
        };
        f.copy = [member](const Component& src, Component& dst, const RefRemap& m) {
            V v = static_cast<const T&>(src).*member;
            if constexpr (requires(V & x) { FieldTraits<V>::Remap(x, m); }) FieldTraits<V>::Remap(v, m);
            static_cast<T&>(dst).*member = std::move(v);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A type that cannot be created by name (an abstract base).
    TypeBuilder& Abstract() {
        info_.create = nullptr;
        return *this;
    }

  private:
    TypeInfo& info_;
};

/// The process-wide table of component and enum types.
class TypeRegistry {
  public:
    static TypeRegistry& Get();

    /// Registers (or re-registers) component type T under `name`.
    template <typename T>
    TypeBuilder<T> Register(std::string name) {
        TypeInfo& info = Slot(typeid(T), name);
        info.fields.clear();
        info.base = nullptr;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        } else {
            info.create = nullptr;
        }
        return TypeBuilder<T>(info);
    }
    /// Registers the names of enum E.
    template <typename E>
    void RegisterEnum(std::string name, std::vector<std::pair<std::string, int64_t>> values) {
        EnumInfo& e = enums_[typeid(E)];
        e.name = std::move(name);
        e.values = std::move(values);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    /// The registered type of a component instance (its most derived registered type).
    const TypeInfo* TypeOf(const Component& c) const { return Find(typeid(c)); }
    const EnumInfo* FindEnum(std::type_index type) const;
    std::unique_ptr<Component> Create(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

  private:
    TypeInfo& Slot(std::type_index type, const std::string& name);
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

template <typename T>
template <typename B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = TypeRegistry::Get().Find(typeid(B));
    return *this;
}

}  // namespace engine
