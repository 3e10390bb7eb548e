/*
 * Turns anchors, pivots and transforms into rectangles and matrices, and back again. SpaceOf finds
 * the topmost canvas, starts from its rectangle and applies PlaceIn for each object down to the
 * one asked about; the position, size and hit queries build on it. Nothing is stored, so every
 * call walks the hierarchy afresh and sees the current fields. The position setters run the same
 * path backwards: they bring a point into the parent's space and solve for anchoredPosition,
 * leaving anchors and transform alone.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

glm::mat3 Translation(Vec2 t) {
    glm::mat3 m(1.0f);
    // glm indexes matrices by column, so m[2] is the translation.
    m[2] = glm::vec3(t.x, t.y, 1.0f);
    return m;
}

// The rotation seen from the front (its x and y axes projected on the screen's plane), then the scale. A turn
// about z is a plain 2D rotation; a turn about y narrows the element as a card flip does.
glm::mat3 RotationScale(const Quat& q, Vec2 scale) {
    // Dropping the z parts is what narrows a turned element: 60 degrees about y leaves its x axis
    // at half length.
    const Vec3 x = q * Vec3(1, 0, 0), y = q * Vec3(0, 1, 0);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(x.x * scale.x, x.y * scale.x, 0.0f);
    m[1] = glm::vec3(y.x * scale.y, y.y * scale.y, 0.0f);
    return m;
}

Vec2 Apply(const glm::mat3& m, Vec2 p) {
    const glm::vec3 r = m * glm::vec3(p.x, p.y, 1.0f);
    return {r.x, r.y};
}

// The angle about z of a rotation: where it takes the x axis, seen from the front.
float ZRadians(const Quat& q) {
    const Vec3 x = q * Vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

// The topmost object carrying a Canvas on the way from `go` to its root, or nullptr.
const GameObject* TopCanvasObject(const GameObject& go) {
    const GameObject* top = nullptr;
    for (const GameObject* g = &go; g; g = g->Parent()) {
        // Keeps overwriting on the way up, so the canvas nearest the root wins and nested ones do
        // not start a space of their own.
        if (g->GetComponent<Canvas>()) top = g;
    }
    return top;
}

}  // namespace

/* UiSpace */

glm::mat3 UiSpace::ToScreen() const {
    // The canvas has its origin at the centre with y up, the screen at the top left with y down.
    // With scale 2 on a 1000 by 800 screen, canvas point (100, 50) lands on pixel (700, 300).
    glm::mat3 canvasToScreen(1.0f);
    canvasToScreen[0] = glm::vec3(scaleFactor, 0, 0);
    canvasToScreen[1] = glm::vec3(0, -scaleFactor, 0);
    canvasToScreen[2] = glm::vec3(screenSize.x * 0.5f, screenSize.y * 0.5f, 1.0f);
    return canvasToScreen * toCanvas;
}

Vec2 UiSpace::LocalToScreen(Vec2 local) const {
    return Apply(ToScreen(), local);
}

bool UiSpace::Invertible(const glm::mat3& m) {
    // The determinant is the factor by which areas scale. It nears zero for an element scaled to
    // nothing or seen edge-on, where no single local point matches a screen point.
    return std::abs(glm::determinant(m)) > 1e-6f;
}

std::array<Vec2, 4> UiSpace::ScreenCorners() const {
    const glm::mat3 m = ToScreen();
    const Vec2 lo = rect.Min(), hi = rect.Max();
    // Local y points up, so hi.y is the top edge. The order starts at the element's own top left
    // and goes with it when it turns.
    return {Apply(m, {lo.x, hi.y}), Apply(m, {hi.x, hi.y}), Apply(m, {hi.x, lo.y}), Apply(m, {lo.x, lo.y})};
}

/* LAYOUT */

UiSpace RectTransform::PlaceIn(const UiSpace& parent) const {
    const UiRect& pr = parent.rect;
    // In a parent spanning -200 to 200, anchors 0.25 and 0.75 give -100 and 100; a sizeDelta of 20
    // then makes the element 220 wide.
    const Vec2 a = pr.Min() + pr.Size() * anchorMin;
    const Vec2 b = pr.Min() + pr.Size() * anchorMax;
    const Vec2 size = (b - a) + sizeDelta;
    const Vec3& offset = transform().LocalPosition();
    // The pivot also picks the reference point between the anchors, so a stretched element with no
    // offset keeps its sizeDelta shared out around that point.
    const Vec2 pivotPosition = a + (b - a) * pivot + anchoredPosition + Vec2(offset.x, offset.y);
    const Vec3& scale = transform().LocalScale();

    // The copy carries the screen size and scale factor down unchanged.
    UiSpace space = parent;
    // The origin is the pivot, so rotation and scale act around it. The size stays unscaled; scale
    // lives in the matrix alone, and children lay out against the unscaled rectangle.
    space.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // Applied right to left: turn and scale about the pivot, move to the pivot's place, then the
    // parent's matrix. Turning after the move would swing the element around the parent's origin.
    space.toCanvas = parent.toCanvas * Translation(pivotPosition) *
                     RotationScale(transform().LocalRotation(), {scale.x, scale.y});
    return space;
}

std::optional<UiSpace> RectTransform::SpaceOf(const GameObject& go) {
    return SpaceOf(go, UiSystem::CurrentScreenSize());
}

std::optional<UiSpace> RectTransform::SpaceOf(const GameObject& go, Vec2 screenSize) {
    const GameObject* top = TopCanvasObject(go);
    if (top == nullptr) return std::nullopt;
    std::vector<const GameObject*> chain;  // from `go` up to just below the canvas
    // Stops short of the canvas object, so a RectTransform on that object has no effect here: the
    // canvas sets its own rectangle.
    for (const GameObject* g = &go; g != top; g = g->Parent())
        chain.push_back(g);

    const Canvas* canvas = top->GetComponent<Canvas>();
    UiSpace space;
    space.screenSize = screenSize;
    space.scaleFactor = canvas->ScaleFactorFor(screenSize);
    space.rect = canvas->RectFor(screenSize);
    // The chain was gathered upwards, but each element needs its parent's finished space, so it is
    // applied in reverse.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // An object without a RectTransform hands its parent's space on, and its own transform is
        // not applied.
        if (const auto* rt = (*it)->GetComponent<RectTransform>()) space = rt->PlaceIn(space);
    }
    return space;
}

std::optional<UiSpace> RectTransform::ParentSpace() const {
    const GameObject* parent = gameObject().Parent();
    if (parent == nullptr) return std::nullopt;
    // Gives nothing on the topmost canvas's own object, because no canvas lies above it.
    return SpaceOf(*parent);
}

Canvas* RectTransform::RootCanvas() const {
    const GameObject* top = TopCanvasObject(gameObject());
    return top ? top->GetComponent<Canvas>() : nullptr;
}

UiRect RectTransform::Rect() const {
    const auto space = SpaceOf(gameObject());
    return space ? space->rect : UiRect{};
}

/* SCREEN */

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    const auto space = SpaceOf(gameObject());
    if (!space) return {};
    return space->ScreenCorners();
}

Rect2D RectTransform::ScreenRect() const {
    const auto c = ScreenCorners();
    // Starts from a real corner rather than zero, so the box does not stretch to the screen's
    // origin. For a turned element it is larger than the element.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenCenter() const {
    const auto space = SpaceOf(gameObject());
    return space ? space->LocalToScreen(space->rect.Center()) : Vec2(0, 0);
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    const auto space = SpaceOf(gameObject());
    if (!space) return std::nullopt;
    const glm::mat3 m = space->ToScreen();
    // An element that is edge-on or scaled to nothing has no local point, so ContainsScreenPoint
    // reports a miss.
    if (!UiSpace::Invertible(m)) return std::nullopt;
    const Vec2 local = Apply(glm::inverse(m), screenPoint);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return std::nullopt;
    return local;
}

Vec2 RectTransform::LocalToScreen(Vec2 localPoint) const {
    const auto space = SpaceOf(gameObject());
    return space ? space->LocalToScreen(localPoint) : Vec2(0, 0);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    const auto local = ScreenToLocal(screenPoint);
    if (!local) return false;
    // The test runs in local space, so a turned element is hit by its actual shape and not by its
    // bounding box.
    const UiRect r = Rect();
    return r.width > 0 && r.height > 0 && r.Contains(*local);
}

/* ANCHORED POSITION CONVERSIONS */

Vec2 RectTransform::AnchorReference() const {
    const auto parent = ParentSpace();
    const UiRect pr = parent ? parent->rect : UiRect{};
    // The same anchor arithmetic as in PlaceIn. The two must change together, or positions read
    // and set here would no longer match what is laid out.
    const Vec2 a = pr.Min() + pr.Size() * anchorMin;
    const Vec2 b = pr.Min() + pr.Size() * anchorMax;
    return a + (b - a) * pivot;
}

Vec2 RectTransform::PositionInParent() const {
    const Vec3& offset = transform().LocalPosition();
    return AnchorReference() + anchoredPosition + Vec2(offset.x, offset.y);
}

void RectTransform::SetPositionInParent(Vec2 parentLocal) {
    if (!std::isfinite(parentLocal.x) || !std::isfinite(parentLocal.y)) return;
    const Vec3& offset = transform().LocalPosition();
    // The exact inverse of PositionInParent: with a reference of 50 and a local offset of 10, a
    // target of 100 stores 40.
    anchoredPosition = parentLocal - AnchorReference() - Vec2(offset.x, offset.y);
}

Vec2 RectTransform::CanvasPosition() const {
    const auto parent = ParentSpace();
    // Without a canvas, parent coordinates stand in for canvas ones; SetCanvasPosition does the
    // same, so the pair still round-trips.
    if (!parent) return PositionInParent();
    return Apply(parent->toCanvas, PositionInParent());
}

void RectTransform::SetCanvasPosition(Vec2 canvasPoint) {
    const auto parent = ParentSpace();
    if (!parent) {
        SetPositionInParent(canvasPoint);
        return;
    }
    if (!UiSpace::Invertible(parent->toCanvas)) return;
    SetPositionInParent(Apply(glm::inverse(parent->toCanvas), canvasPoint));
}

Vec2 RectTransform::ScreenPosition() const {
    const auto parent = ParentSpace();
    if (!parent) return Vec2(0, 0);
    // The parent's space is enough, because the element's own rotation and scale leave its pivot
    // in place.
    return parent->LocalToScreen(PositionInParent());
}

void RectTransform::SetScreenPosition(Vec2 screenPoint) {
    const auto parent = ParentSpace();
    if (!parent) return;
    const glm::mat3 m = parent->ToScreen();
    if (!UiSpace::Invertible(m)) return;
    SetPositionInParent(Apply(glm::inverse(m), screenPoint));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    if (!std::isfinite(size)) return;
    const auto parent = ParentSpace();
    const float parentSize = parent ? parent->rect.Size()[axis] : 0.0f;
    // PlaceIn adds the span between the anchors back: a size of 300 in a parent of 400 with
    // anchors 0 and 1 stores -100. The result holds for the parent's present size; a stretched
    // element changes again with its parent.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

/* ROTATION AND SCALE */

float RectTransform::Rotation() const {
    return ZRadians(transform().LocalRotation()) * math::Rad2Deg;
}

void RectTransform::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    // Replaces the whole rotation, so a turn about x or y, such as a card flip, is lost.
    transform().SetLocalEulerAngles({0, 0, degrees});
}

Vec2 RectTransform::Scale() const {
    const Vec3& s = transform().LocalScale();
    return {s.x, s.y};
}

void RectTransform::SetScale(Vec2 scale) {
    if (!std::isfinite(scale.x) || !std::isfinite(scale.y)) return;
    // The z scale is kept as it was; layout reads only x and y.
    transform().SetLocalScale({scale.x, scale.y, transform().LocalScale().z});
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    // Rotation and scale are not listed because they belong to the object's transform.
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
