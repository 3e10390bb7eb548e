/*
 * Scrolls by writing the content's anchoredPosition. Drag events and the glide in LateUpdate both
 * go through ScrollBy, which drops disabled axes and clamps, then through MoveContent, which
 * converts the step to the units of the content's parent. Bounds measures content and viewport
 * afresh on each call, and both clamping and the normalized position rest on it. OnDrag builds up
 * velocity_, and LateUpdate spends it once dragging_ is false.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Tolerance in local units: smaller overhangs and offsets count as zero, which also keeps
// NormalizedPosition from dividing by almost nothing.
constexpr float kEpsilon = 0.001f;
// Below this glide speed (local units per second) the content stops.
constexpr float kStopSpeed = 1.0f;

// Zero without a current Runtime; callers then neither glide nor sample a speed.
float UnscaledDeltaTime() {
    const Runtime* rt = Runtime::Current();
    return rt ? rt->clock().UnscaledDeltaTime() : 0.0f;
}

bool ScrollFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void ScrollRect::LateUpdate() {
    if (dragging_) return;
    const float dt = UnscaledDeltaTime();
    // A NaN speed would never fall below kStopSpeed, since comparisons with NaN are false, so it
    // is dropped here.
    if (!inertia || !ScrollFinite(velocity_)) velocity_ = {0, 0};
    if (dt > 0 && velocity_ != Vec2(0, 0)) {
        ScrollBy(velocity_ * dt);
        // The power makes the slowing independent of frame rate: at 0.135, a step of 0.5 s keeps
        // about 0.367, and two such steps keep 0.135.
        const float keep = std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        velocity_ *= keep;
        if (glm::length(velocity_) < kStopSpeed) velocity_ = {0, 0};
    }
    // Runs without a glide too, so content or a viewport that changed size is brought back into
    // range.
    Clamp();
}

// A drag cut off by disabling must not leave dragging_ set, or LateUpdate would keep returning
// early.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

/* POINTER */

uint32_t ScrollRect::HandledPointerEvents() const {
    return PointerMask(PointerEventType::InitializePotentialDrag) | PointerMask(PointerEventType::BeginDrag) |
           PointerMask(PointerEventType::Drag) | PointerMask(PointerEventType::EndDrag);
}

void ScrollRect::OnInitializePotentialDrag(PointerEvent& /*event*/) {
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEvent& event) {
    const auto p = PointerInViewport(event.position);
    // Without a viewport point no drag starts, and OnDrag ignores the moves that follow.
    if (!p) return;
    dragging_ = true;
    lastPointer_ = *p;
    velocity_ = {0, 0};
}

void ScrollRect::OnDrag(PointerEvent& event) {
    if (!dragging_) return;
    const auto p = PointerInViewport(event.position);
    if (!p) return;
    const Vec2 delta = *p - lastPointer_;
    // Stored even when clamping holds the content still, so reversing the pointer moves the
    // content at once.
    lastPointer_ = *p;
    ScrollBy(delta);
    const float dt = UnscaledDeltaTime();
    if (dt > 0) {
        const Vec2 moved(horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f);
        // Blends towards the latest speed to even out jitter: from rest, 10 units in 0.02 s is a
        // sample of 500, of which a fifth, 100, is taken. The cap at 1 prevents overshoot when dt
        // exceeds 0.1.
        velocity_ += (moved / dt - velocity_) * std::min(1.0f, dt * 10.0f);
    }
}

void ScrollRect::OnEndDrag(PointerEvent& /*event*/) {
    dragging_ = false;
}

/* SCROLLING */

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::ScrollBy(Vec2 delta) {
    if (!ScrollFinite(delta)) return;
    MoveContent({horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f});
    if (movementType == ScrollMovement::Clamped) {
        const Vec2 offset = ClampOffset();
        // A nonzero offset means this axis ran past an edge, so its glide ends while the other
        // axis keeps going.
        if (offset.x != 0) velocity_.x = 0;
        if (offset.y != 0) velocity_.y = 0;
        MoveContent(offset);
    }
}

void ScrollRect::Clamp() {
    if (movementType != ScrollMovement::Clamped) return;
    MoveContent(ClampOffset());
}

Vec2 ScrollRect::NormalizedPosition() const {
    UiRect c, v;
    if (!Bounds(c, v)) return {0, 0};
    Vec2 out(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = c.Size()[axis] - v.Size()[axis];
        // With content 300 high in a view of 100, hidden is 200; a content bottom 50 below the
        // view's reads 0.25.
        if (hidden > kEpsilon) out[axis] = (v.Min()[axis] - c.Min()[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    if (!ScrollFinite(position)) return;
    UiRect c, v;
    if (!Bounds(c, v)) return;
    Vec2 delta(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = c.Size()[axis] - v.Size()[axis];
        if (hidden <= kEpsilon) continue;
        // The inverse of NormalizedPosition: with 200 hidden, position 1 puts the content's bottom
        // 200 below the view's, so the top edges meet.
        const float wantMin = v.Min()[axis] - position[axis] * hidden;
        delta[axis] = wantMin - c.Min()[axis];
    }
    MoveContent(delta);
    Clamp();
}

// The outputs are meaningful only when this returns true; they may have been written before a
// false result.
bool ScrollRect::Bounds(UiRect& contentBounds, UiRect& viewBounds) const {
    RectTransform* view = Viewport();
    RectTransform* box = content.Get();
    if (view == nullptr || box == nullptr) return false;
    // Content laid out by a group takes its size from the children: lay it out before measuring.
    if (auto* group = box->GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) group->Apply();
    const auto viewSpace = RectTransform::SpaceOf(view->gameObject());
    const auto boxSpace = RectTransform::SpaceOf(box->gameObject());
    if (!viewSpace || !boxSpace) return false;
    if (!UiSpace::Invertible(viewSpace->toCanvas)) return false;
    // Content units to canvas units, then back into viewport units.
    const glm::mat3 toView = glm::inverse(viewSpace->toCanvas) * boxSpace->toCanvas;
    const UiRect r = boxSpace->rect;
    Vec2 lo(0, 0), hi(0, 0);
    // All four corners are mapped because turned content needs the box around them, not just two
    // opposite corners.
    const Vec2 corners[4] = {r.Min(), {r.x + r.width, r.y}, r.Max(), {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = toView * glm::vec3(corners[i], 1.0f);
        lo = i == 0 ? Vec2(p) : glm::min(lo, Vec2(p));
        hi = i == 0 ? Vec2(p) : glm::max(hi, Vec2(p));
    }
    viewBounds = viewSpace->rect;
    // Content smaller than the view counts as view-sized, grown away from its pivot, so it rests at the
    // pivot's side.
    const Vec2 viewSize = viewBounds.Size();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = viewSize[axis] - (hi[axis] - lo[axis]);
        if (excess > 0) {
            // A view of 100 and content of 40 leave an excess of 60: pivot 1 lowers lo by 60 and
            // keeps hi, pivot 0 keeps lo and raises hi.
            lo[axis] -= excess * box->pivot[axis];
            hi[axis] = lo[axis] + viewSize[axis];
        }
    }
    contentBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return ScrollFinite(lo) && ScrollFinite(hi);
}

Vec2 ScrollRect::ClampOffset() const {
    UiRect c, v;
    if (!Bounds(c, v)) return {0, 0};
    Vec2 offset(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        const float minOffset = v.Min()[axis] - c.Min()[axis];
        const float maxOffset = v.Max()[axis] - c.Max()[axis];
        // For a view of 0..100, content at 20..320 gives -20 and content at -250..50 gives 50.
        // Bounds makes content at least view-sized, so one correction per axis is enough.
        if (minOffset < -kEpsilon) {
            offset[axis] = minOffset;
        } else if (maxOffset > kEpsilon) {
            offset[axis] = maxOffset;
        }
    }
    return offset;
}

std::optional<Vec2> ScrollRect::PointerInViewport(Vec2 screenPoint) const {
    RectTransform* view = Viewport();
    if (view == nullptr) return std::nullopt;
    return view->ScreenToLocal(screenPoint);
}

// The step passes through canvas units because anchoredPosition counts in the parent's units:
// under a parent scaled by 2 relative to the viewport, a step of 10 adds 5.
void ScrollRect::MoveContent(Vec2 delta) {
    if (delta == Vec2(0, 0) || !ScrollFinite(delta)) return;
    RectTransform* box = content.Get();
    RectTransform* view = Viewport();
    if (box == nullptr || view == nullptr) return;
    const GameObject* parent = box->gameObject().Parent();
    if (parent == nullptr) return;
    const auto viewSpace = RectTransform::SpaceOf(view->gameObject());
    const auto parentSpace = RectTransform::SpaceOf(*parent);
    if (!viewSpace || !parentSpace) return;
    if (!UiSpace::Invertible(parentSpace->toCanvas)) return;
    // A direction, not a point: no translation (z = 0).
    const glm::vec3 local = glm::inverse(parentSpace->toCanvas) * (viewSpace->toCanvas * glm::vec3(delta, 0));
    box->anchoredPosition += Vec2(local.x, local.y);
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& type) {
    type.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

}  // namespace engine
