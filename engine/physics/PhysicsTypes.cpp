/*
 * Converts the two-float structs JointMotor and JointLimits to and from JSON and text for the
 * reflection system. PairFieldTraits holds the shared logic and reaches the floats through two
 * member pointers, while its specialisations supply the JSON key names. FieldOpsFor hands out the
 * resulting operations.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

// A motor or a limit pair reads {"targetVelocity": v, "force": f} / {"min": a, "max": b}, or [x, y]; as text
// "(x, y)".
template <typename P, float P::*First, float P::*Second>
struct PairFieldTraits {
    static constexpr FieldKind kind = FieldKind::Other;
    // No generic body exists, so a new pair type must specialise both name functions or fail to
    // link.
    static const char* FirstName();
    static const char* SecondName();
    static FieldJson ToJson(const P& v) {
        return FieldJson{{FirstName(), v.*First}, {SecondName(), v.*Second}};
    }
    static bool FromJson(const FieldJson& j, P& v, const RefResolver*) {
        // Working on a copy leaves `v` unchanged when parsing fails part way. Keys absent from an
        // object keep their current value: {"max": 45} read into (-10, 30) gives (-10, 45).
        P out = v;
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            out.*First = j[0].template get<float>();
            out.*Second = j[1].template get<float>();
        } else if (j.is_object()) {
            for (const auto& [key, value] : j.items()) {
                if (!value.is_number()) return false;
                if (key == FirstName()) {
                    out.*First = value.template get<float>();
                } else if (key == SecondName()) {
                    out.*Second = value.template get<float>();
                } else {
                    // An unknown key fails the whole object, so a misspelt name is not silently
                    // dropped. An empty object skips the loop and succeeds without changing
                    // anything.
                    return false;
                }
            }
        } else {
            return false;
        }
        v = out;
        return true;
    }
    static std::string ToText(const P& v) { return FieldTraits<Vec2>::ToText(Vec2(v.*First, v.*Second)); }
    static bool FromText(std::string_view s, P& v) {
        Vec2 x;
        // Parses into a temporary, so bad text leaves `v` as it was.
        if (!FieldTraits<Vec2>::FromText(s, x)) return false;
        v.*First = x.x;
        v.*Second = x.y;
        return true;
    }
};

using MotorTraits = PairFieldTraits<JointMotor, &JointMotor::targetVelocity, &JointMotor::force>;
using LimitTraits = PairFieldTraits<JointLimits, &JointLimits::min, &JointLimits::max>;
// These specialisations must be declared before anything instantiates a use of them, so they have
// to stay ahead of the Get() definitions below.
template <>
const char* MotorTraits::FirstName() {
    return "targetVelocity";
}
template <>
const char* MotorTraits::SecondName() {
    return "force";
}
template <>
const char* LimitTraits::FirstName() {
    return "min";
}
template <>
const char* LimitTraits::SecondName() {
    return "max";
}
template <>
struct FieldTraits<JointMotor> : MotorTraits {};
template <>
struct FieldTraits<JointLimits> : LimitTraits {};

// Defined here because the traits are visible only in this source file; other code needs just the
// declaration of Get().
const FieldOps& FieldOpsFor<JointMotor>::Get() {
    return detail::TraitsOps<JointMotor>::ops;
}
const FieldOps& FieldOpsFor<JointLimits>::Get() {
    return detail::TraitsOps<JointLimits>::ops;
}

}  // namespace engine
