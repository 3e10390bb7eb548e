/*
 * Blends two camera poses and converts a target group member to and from scene data and console
 * text. Both readers share one check of the numbers, then read the target by their own route. The
 * text form is the JSON form dumped to a string, so a change to its keys affects both.
 */
#include "engine/camera/CameraTypes.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"

namespace engine {

// t is not clamped here; CameraBrain passes an eased 0..1. From 60 to 40 degrees, t = 0.25 gives
// 60 - 20 * 0.25 = 55.
CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState out;
    out.position = a.position + (b.position - a.position) * t;
    out.rotation = math::Slerp(a.rotation, b.rotation, t);
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    return out;
}

FieldJson FieldTraits<CameraTarget>::ToJson(const CameraTarget& v) {
    FieldJson j = FieldJson::object();
    j["target"] = FieldTraits<Ref<GameObject>>::ToJson(v.target);
    j["weight"] = v.weight;
    j["radius"] = v.radius;
    return j;
}

namespace {

// Reads the optional numbers of a member; the target is left to the caller.
bool NumbersFromJson(const FieldJson& j, CameraTarget& out) {
    if (!j.is_object()) return false;
    // A missing key keeps the default of 1, but a present one that fails to read rejects the whole
    // member.
    if (auto it = j.find("weight"); it != j.end() && !detail::NumberFromJson(*it, out.weight)) return false;
    if (auto it = j.find("radius"); it != j.end() && !detail::NumberFromJson(*it, out.radius)) return false;
    return std::isfinite(out.weight) && std::isfinite(out.radius);
}

}  // namespace

bool FieldTraits<CameraTarget>::FromJson(const FieldJson& j, CameraTarget& v, const RefResolver* resolver) {
    CameraTarget out;
    if (!NumbersFromJson(j, out)) return false;
    if (auto it = j.find("target"); it != j.end()) {
        if (!FieldTraits<Ref<GameObject>>::FromJson(*it, out.target, resolver)) return false;
    }
    // Assigned only after every part has read, so a failure leaves the caller's member unchanged.
    v = out;
    return true;
}

bool FieldTraits<CameraTarget>::FromText(std::string_view s, CameraTarget& v) {
    // With exceptions turned off, malformed text yields a discarded value instead of throwing.
    const FieldJson j = FieldJson::parse(s, nullptr, false);
    if (j.is_discarded()) return false;
    CameraTarget out;
    if (!NumbersFromJson(j, out)) return false;
    if (auto it = j.find("target"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) return false;
        if (!FieldTraits<Ref<GameObject>>::FromText(it->get<std::string>(), out.target)) return false;
    }
    v = out;
    return true;
}

std::string FieldTraits<CameraTarget>::ToText(const CameraTarget& v) {
    return ToJson(v).dump();
}

void FieldTraits<CameraTarget>::Remap(CameraTarget& v, const RefRemap& m) {
    FieldTraits<Ref<GameObject>>::Remap(v.target, m);
}

const FieldOps& FieldOpsFor<CameraTarget>::Get() {
    return detail::TraitsOps<CameraTarget>::ops;
}

}  // namespace engine
