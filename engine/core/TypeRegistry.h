#pragma once
// Reading and writing reflected values: FieldTraits<V> says how a value type is written to and read from
// scene data (JSON) and console text. Include where values are read or written as JSON, or where a new value
// type is described; registering a component needs only engine/core/Reflect.h.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {

/// How one value type is written to and read from data and text. Specialise for new value types.
template <typename V, typename Enable>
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

/// Enums, references and lists are read and written by their FieldOps (engine/core/Reflect.h); these traits
/// give value types built from them (a struct holding a reference, say) the same rules. Enums are written by
/// name, references as a path from the scene's roots ("/Site/JunkYard1", which reads back from any object;
/// console text drops the slash and says "none" for no target), lists as JSON arrays.
template <typename V, FieldKind K>
struct OpsFieldTraits {
    static constexpr FieldKind kind = K;
    static FieldJson ToJson(const V& v) {
        FieldJson j;
        Ops().toJson(&v, j);
        return j;
    }
    static bool FromJson(const FieldJson& j, V& v, const RefResolver* r) { return Ops().fromJson(&v, j, r); }
    static std::string ToText(const V& v) { return Ops().toText(&v); }
    static bool FromText(std::string_view s, V& v) { return Ops().fromText(&v, s); }
    static void Remap(V& v, const RefRemap& m) {
        if (auto remap = Ops().remap) remap(&v, m);
    }

  private:
    static const FieldOps& Ops() { return FieldOpsFor<V>::Get(); }
};
template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : OpsFieldTraits<E, FieldKind::Enum> {};
template <typename T>
struct FieldTraits<Ref<T>> : OpsFieldTraits<Ref<T>, FieldKind::Ref> {};
template <typename V>
struct FieldTraits<std::vector<V>> : OpsFieldTraits<std::vector<V>, FieldKind::List> {};

namespace detail {
// The FieldOps of a value type described by FieldTraits<V>.
template <typename V>
struct TraitsOps {
    using Traits = FieldTraits<V>;
    static constexpr bool hasRemap = requires(V & x, const RefRemap& m) { Traits::Remap(x, m); };

    static void ToJson(const void* v, FieldJson& out) { out = Traits::ToJson(*static_cast<const V*>(v)); }
    static bool FromJson(void* v, const FieldJson& j, const RefResolver* r) {
        V tmp = *static_cast<const V*>(v);
        if (!Traits::FromJson(j, tmp, r)) return false;
        *static_cast<V*>(v) = std::move(tmp);
        return true;
    }
    static std::string ToText(const void* v) { return Traits::ToText(*static_cast<const V*>(v)); }
    static bool FromText(void* v, std::string_view s) {
        V tmp = *static_cast<const V*>(v);
        if (!Traits::FromText(s, tmp)) return false;
        *static_cast<V*>(v) = std::move(tmp);
        return true;
    }
    static void Remap(void* v, const RefRemap& m) {
        if constexpr (hasRemap) Traits::Remap(*static_cast<V*>(v), m);
    }
    static void Copy(const void* src, void* dst, const RefRemap& m) {
        V tmp = *static_cast<const V*>(src);
        Remap(&tmp, m);
        *static_cast<V*>(dst) = std::move(tmp);
    }
    static constexpr FieldOps ops{
        Traits::kind, &ToJson, &FromJson, &ToText, &FromText, &Copy, hasRemap ? &Remap : nullptr};
};
}  // namespace detail

template <typename V, typename Enable>
const FieldOps& FieldOpsFor<V, Enable>::Get() {
    return detail::TraitsOps<V>::ops;
}

}  // namespace engine
