/*
 * Keeps a per-run list of enabled canvases and converts a screen size into a scale factor and a
 * centred rectangle in canvas units. Enabling adds an id and disabling removes it; AllEnabled
 * turns the ids into pointers and prunes the list as it reads.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/RunState.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Ids of the run's enabled canvases. Stale ids (objects torn down without OnDisable) resolve to nothing and
// are dropped on the next read.
struct EnabledCanvases {
    std::vector<ObjectId> ids;
};

std::vector<ObjectId>* Registry() {
    EnabledCanvases* run = RunState<EnabledCanvases>::Current();
    return run ? &run->ids : nullptr;
}

}  // namespace

void Canvas::OnEnable() {
    auto* ids = Registry();
    // The search keeps each id in the list once, so AllEnabled returns no canvas twice.
    if (ids && std::find(ids->begin(), ids->end(), Id()) == ids->end()) ids->push_back(Id());
}

void Canvas::OnDisable() {
    if (auto* ids = Registry()) std::erase(*ids, Id());
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(UiSystem::CurrentScreenSize());
}

float Canvas::ScaleFactorFor(Vec2 screenSize) const {
    const Vec2 ref = referenceResolution;
    // Written as a negated test so that NaN sizes also fall back to 1.
    if (!(screenSize.x > 0 && screenSize.y > 0 && ref.x > 0 && ref.y > 0)) return 1;
    const float match = std::isfinite(matchWidthOrHeight) ? math::Clamp01(matchWidthOrHeight) : 0.0f;
    // Blending in log space: a window twice as wide and half as tall at 0.5 keeps the reference scale.
    const float logWidth = std::log2(screenSize.x / ref.x);
    const float logHeight = std::log2(screenSize.y / ref.y);
    // With match 0.5, a screen 4 times the reference width at equal height gives logs 2 and 0, so
    // the factor is 2.
    const float factor = std::exp2(logWidth + (logHeight - logWidth) * match);
    return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

UiRect Canvas::Rect() const {
    return RectFor(UiSystem::CurrentScreenSize());
}

UiRect Canvas::RectFor(Vec2 screenSize) const {
    const float scale = ScaleFactorFor(screenSize);
    // For an 800x600 reference and a 1600x1200 screen the scale is 2, giving {-400, -300, 800,
    // 600}.
    const Vec2 size = screenSize / scale;
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* g = gameObject().Parent(); g; g = g->Parent()) {
        if (g->GetComponent<Canvas>()) return false;
    }
    return true;
}

std::vector<Canvas*> Canvas::AllEnabled() {
    std::vector<Canvas*> out;
    auto* ids = Registry();
    if (ids == nullptr) return out;
    // The predicate also collects the survivors, in enabling order rather than by sortOrder.
    std::erase_if(*ids, [&](ObjectId id) {
        auto* canvas = dynamic_cast<Canvas*>(Object::Find(id));
        if (canvas == nullptr || !canvas->IsActiveAndEnabled()) return true;
        out.push_back(canvas);
        return false;
    });
    return out;
}

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("sortOrder", &Canvas::sortOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace engine
