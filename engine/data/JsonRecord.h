#pragma once
// Plain record types to and from JSON text. After the struct, at namespace scope, list its fields once:
//
//     struct CarSave {
//         std::string id;
//         int level = 1;
//         std::vector<float> lapTimes;
//     };
//     GH_RECORD(CarSave, id, level, lapTimes);
//
//     engine::ToJson(save)           -> {"id":"van","level":1,"lapTimes":[12.5]}
//     engine::FromJson(text, save)   -> false when the text is not a JSON object
//
// Field types: bool, integers (int, int64_t, ...), float, double, std::string, enums (as their integer
// value), std::vector of any of these (vectors of records too), nested records, glm::vec2 and glm::vec3 (as
// {"x":..,"y":..,"z":..}). Up to 32 fields. A type outside this list fails to compile.
//
// Writing keeps declaration order, uses no white space, and writes floats in the shortest form that reads
// back to the same float. Reading is strict about the text and lenient about fields: malformed JSON or
// anything but an object leaves the record untouched and returns false; a missing field keeps its current
// value; a field of the wrong type (or out of range) is skipped with a warning naming it; unknown fields are
// ignored. A JSON array replaces a vector field, dropping elements of the wrong type with a warning. Integers
// never convert to or from bool, a number with a fraction never fills an integer, and NaN or infinity
// (written as null) reads as wrong type.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace engine {
namespace record {

/// Where a read is, for warnings: the record type's name and the field path ("laps[2].time").
struct ReadContext {
    const char* record = "";
    std::string path;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool AlwaysFalse = false;

/// A type listed with GH_RECORD.
template <class T>
concept Record = requires(const T& constValue, T& value, Json& out, const Json& in, ReadContext& context) {
    GhRecordName(static_cast<const T*>(nullptr));
    GhRecordWrite(out, constValue);
    GhRecordRead(in, value, context);
};

/// The float as a JSON number in its shortest exact decimal form.
inline Json FloatJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0.0;
    std::from_chars(buffer, written.ptr, shortest);
    // Reading narrows the double back to a float; keep the short form only when that lands on the same float.
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

template <class I>
bool ReadInteger(const Json& in, I& out) {
    if (in.is_number_unsigned()) {
        const auto v = in.get<std::uint64_t>();
        if (!std::in_range<I>(v)) return false;
        out = static_cast<I>(v);
        return true;
    }
    if (in.is_number_integer()) {
        const auto v = in.get<std::int64_t>();
        if (!std::in_range<I>(v)) return false;
        out = static_cast<I>(v);
        return true;
    }
    return false;
}

template <class T>
const char* Expected() {
    if constexpr (std::is_same_v<T, bool>) {
        return "a boolean";
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        return "an integer in range";
    } else if constexpr (std::is_floating_point_v<T>) {
        return "a finite number";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "a string";
    } else if constexpr (IsVector<T>::value) {
        return "an array";
    } else {
        return "an object";
    }
}

inline void WarnSkipped(const ReadContext& context, const char* expected, const Json& found) {
    std::string text = std::string(context.record) + ": field '" + context.path + "' expects " + expected +
                       ", found " + found.type_name();
    if (found.is_primitive() && !found.is_null()) {
        std::string shown = DumpJson(found);
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        text += " " + shown;
    }
    Log::Warning(text + "; skipped");
}

template <class T>
void Write(Json& out, const T& value);
template <class T>
bool Read(const Json& in, T& out, ReadContext& context);

/// Reads member `name` of `object` into `field` when present and of a fitting type; warns and skips
/// otherwise.
template <class T>
void ReadMember(const Json& object, const char* name, T& field, ReadContext& context) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    const size_t mark = context.path.size();
    if (mark > 0) context.path += '.';
    context.path += name;
    if (!Read(*it, field, context)) WarnSkipped(context, Expected<T>(), *it);
    context.path.resize(mark);
}

/// Writes one field value as JSON.
template <class T>
void Write(Json& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_unsigned_v<U>) {
            out = static_cast<std::uint64_t>(value);
        } else {
            out = static_cast<std::int64_t>(value);
        }
    } else if constexpr (std::is_integral_v<T> || std::is_same_v<T, double> ||
                         std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (std::is_same_v<T, float>) {
        out = FloatJson(value);
    } else if constexpr (IsVector<T>::value) {
        out = Json::array();
        for (const auto& element : value) {
            Json item;
            // Explicit element type: a std::vector<bool> element is a proxy.
            Write<typename T::value_type>(item, element);
            out.push_back(std::move(item));
        }
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        out = Json::object();
        out["x"] = FloatJson(value.x);
        out["y"] = FloatJson(value.y);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        out = Json::object();
        out["x"] = FloatJson(value.x);
        out["y"] = FloatJson(value.y);
        out["z"] = FloatJson(value.z);
    } else if constexpr (Record<T>) {
        out = Json::object();
        GhRecordWrite(out, value);
    } else {
        static_assert(AlwaysFalse<T>, "GH_RECORD: unsupported field type");
    }
}

/// Reads one field value; false (leaving `out` as it was) when `in` does not fit T.
template <class T>
bool Read(const Json& in, T& out, ReadContext& context) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) return false;
        out = in.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> v{};
        if (!ReadInteger(in, v)) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(in, out);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!in.is_number()) return false;
        const double v = in.get<double>();
        // Narrowing is undefined from this magnitude on (half an ulp above the largest float, which rounds up
        // to infinity); just below it, "3.4028235e+38" must still read as the largest float.
        if (!std::isfinite(v) || std::fabs(v) >= 0x1.ffffffp+127) return false;
        out = static_cast<float>(v);
        return true;
    } else if constexpr (std::is_same_v<T, double>) {
        if (!in.is_number()) return false;
        out = in.get<double>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) return false;
        out = in.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        if (!in.is_array()) return false;
        T result;
        result.reserve(in.size());
        const size_t mark = context.path.size();
        for (size_t i = 0; i < in.size(); ++i) {
            context.path += '[' + std::to_string(i) + ']';
            E element{};
            if (Read(in[i], element, context)) {
                result.push_back(std::move(element));
            } else {
                WarnSkipped(context, Expected<E>(), in[i]);
            }
            context.path.resize(mark);
        }
        out = std::move(result);
        return true;
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>) {
        if (!in.is_object()) return false;
        ReadMember(in, "x", out.x, context);
        ReadMember(in, "y", out.y, context);
        if constexpr (std::is_same_v<T, glm::vec3>) ReadMember(in, "z", out.z, context);
        return true;
    } else if constexpr (Record<T>) {
        if (!in.is_object()) return false;
        GhRecordRead(in, out, context);
        return true;
    } else {
        static_assert(AlwaysFalse<T>, "GH_RECORD: unsupported field type");
    }
}

}  // namespace record

/// The record as a JSON object, fields in declaration order.
template <record::Record T>
Json ToJsonValue(const T& value) {
    Json out = Json::object();
    GhRecordWrite(out, value);
    return out;
}

/// The record as JSON text with no white space (`{"id":"a","count":3}`).
template <record::Record T>
std::string ToJson(const T& value) {
    return DumpJson(ToJsonValue(value));
}

/// Fills `out` from a parsed JSON object by the rules above; false (with a warning, `out` untouched) when
/// `json` is not an object.
template <record::Record T>
bool FromJsonValue(const Json& json, T& out) {
    record::ReadContext context{GhRecordName(static_cast<const T*>(nullptr)), {}};
    if (!json.is_object()) {
        Log::Warning(std::string(context.record) + ": expects a JSON object, found " + json.type_name());
        return false;
    }
    GhRecordRead(json, out, context);
    return true;
}

/// Fills `out` from JSON text by the rules above; false (with a warning, `out` untouched) when the text is
/// malformed or not an object.
template <record::Record T>
bool FromJson(std::string_view text, T& out) {
    std::string error;
    const std::optional<Json> json = ParseJson(text, &error);
    if (!json) {
        Log::Warning(std::string(GhRecordName(static_cast<const T*>(nullptr))) + ": malformed JSON (" +
                     error + ")");
        return false;
    }
    return FromJsonValue(*json, out);
}

}  // namespace engine

/// Lists the fields of record `Type` for ToJson/FromJson and for nlohmann's to_json/from_json with
/// engine::Json. Place it at namespace scope after the struct, in the struct's namespace, and end it with a
/// semicolon.
#define GH_RECORD(Type, ...)                                                 \
    inline const char* GhRecordName(const Type*) {                           \
        return #Type;                                                        \
    }                                                                        \
    inline void GhRecordWrite(::engine::Json& ghJson, const Type& ghValue) { \
        GH_RECORD_EACH(GH_RECORD_WRITE_FIELD, __VA_ARGS__)                   \
    }                                                                        \
    inline void GhRecordRead(const ::engine::Json& ghJson, Type& ghValue,    \
                             ::engine::record::ReadContext& ghContext) {     \
        GH_RECORD_EACH(GH_RECORD_READ_FIELD, __VA_ARGS__)                    \
    }                                                                        \
    inline void to_json(::engine::Json& ghJson, const Type& ghValue) {       \
        ghJson = ::engine::ToJsonValue(ghValue);                             \
    }                                                                        \
    inline void from_json(const ::engine::Json& ghJson, Type& ghValue) {     \
        ::engine::FromJsonValue(ghJson, ghValue);                            \
    }                                                                        \
    static_assert(sizeof(Type) > 0, "GH_RECORD needs the complete type")

#define GH_RECORD_WRITE_FIELD(field) ::engine::record::Write(ghJson[#field], ghValue.field);
#define GH_RECORD_READ_FIELD(field) ::engine::record::ReadMember(ghJson, #field, ghValue.field, ghContext);

// GH_RECORD_EACH(M, a, b, c) expands to M(a) M(b) M(c), for up to 32 arguments.
#define GH_RECORD_CAT(a, b) GH_RECORD_CAT_I(a, b)
#define GH_RECORD_CAT_I(a, b) a##b
#define GH_RECORD_EACH(M, ...) GH_RECORD_CAT(GH_RECORD_EACH_, GH_RECORD_COUNT(__VA_ARGS__))(M, __VA_ARGS__)
// clang-format off
#define GH_RECORD_COUNT(...) GH_RECORD_COUNT_I(__VA_ARGS__, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
#define GH_RECORD_COUNT_I(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, N, ...) N
#define GH_RECORD_EACH_1(M, a) M(a)
#define GH_RECORD_EACH_2(M, a, ...) M(a) GH_RECORD_EACH_1(M, __VA_ARGS__)
#define GH_RECORD_EACH_3(M, a, ...) M(a) GH_RECORD_EACH_2(M, __VA_ARGS__)
#define GH_RECORD_EACH_4(M, a, ...) M(a) GH_RECORD_EACH_3(M, __VA_ARGS__)
#define GH_RECORD_EACH_5(M, a, ...) M(a) GH_RECORD_EACH_4(M, __VA_ARGS__)
#define GH_RECORD_EACH_6(M, a, ...) M(a) GH_RECORD_EACH_5(M, __VA_ARGS__)
#define GH_RECORD_EACH_7(M, a, ...) M(a) GH_RECORD_EACH_6(M, __VA_ARGS__)
#define GH_RECORD_EACH_8(M, a, ...) M(a) GH_RECORD_EACH_7(M, __VA_ARGS__)
#define GH_RECORD_EACH_9(M, a, ...) M(a) GH_RECORD_EACH_8(M, __VA_ARGS__)
#define GH_RECORD_EACH_10(M, a, ...) M(a) GH_RECORD_EACH_9(M, __VA_ARGS__)
#define GH_RECORD_EACH_11(M, a, ...) M(a) GH_RECORD_EACH_10(M, __VA_ARGS__)
#define GH_RECORD_EACH_12(M, a, ...) M(a) GH_RECORD_EACH_11(M, __VA_ARGS__)
#define GH_RECORD_EACH_13(M, a, ...) M(a) GH_RECORD_EACH_12(M, __VA_ARGS__)
#define GH_RECORD_EACH_14(M, a, ...) M(a) GH_RECORD_EACH_13(M, __VA_ARGS__)
#define GH_RECORD_EACH_15(M, a, ...) M(a) GH_RECORD_EACH_14(M, __VA_ARGS__)
#define GH_RECORD_EACH_16(M, a, ...) M(a) GH_RECORD_EACH_15(M, __VA_ARGS__)
#define GH_RECORD_EACH_17(M, a, ...) M(a) GH_RECORD_EACH_16(M, __VA_ARGS__)
#define GH_RECORD_EACH_18(M, a, ...) M(a) GH_RECORD_EACH_17(M, __VA_ARGS__)
#define GH_RECORD_EACH_19(M, a, ...) M(a) GH_RECORD_EACH_18(M, __VA_ARGS__)
#define GH_RECORD_EACH_20(M, a, ...) M(a) GH_RECORD_EACH_19(M, __VA_ARGS__)
#define GH_RECORD_EACH_21(M, a, ...) M(a) GH_RECORD_EACH_20(M, __VA_ARGS__)
#define GH_RECORD_EACH_22(M, a, ...) M(a) GH_RECORD_EACH_21(M, __VA_ARGS__)
#define GH_RECORD_EACH_23(M, a, ...) M(a) GH_RECORD_EACH_22(M, __VA_ARGS__)
#define GH_RECORD_EACH_24(M, a, ...) M(a) GH_RECORD_EACH_23(M, __VA_ARGS__)
#define GH_RECORD_EACH_25(M, a, ...) M(a) GH_RECORD_EACH_24(M, __VA_ARGS__)
#define GH_RECORD_EACH_26(M, a, ...) M(a) GH_RECORD_EACH_25(M, __VA_ARGS__)
#define GH_RECORD_EACH_27(M, a, ...) M(a) GH_RECORD_EACH_26(M, __VA_ARGS__)
#define GH_RECORD_EACH_28(M, a, ...) M(a) GH_RECORD_EACH_27(M, __VA_ARGS__)
#define GH_RECORD_EACH_29(M, a, ...) M(a) GH_RECORD_EACH_28(M, __VA_ARGS__)
#define GH_RECORD_EACH_30(M, a, ...) M(a) GH_RECORD_EACH_29(M, __VA_ARGS__)
#define GH_RECORD_EACH_31(M, a, ...) M(a) GH_RECORD_EACH_30(M, __VA_ARGS__)
#define GH_RECORD_EACH_32(M, a, ...) M(a) GH_RECORD_EACH_31(M, __VA_ARGS__)
// clang-format on
