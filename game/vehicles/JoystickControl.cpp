/*
 * Turns a finger's drag, or the virtual stick when no finger steers, into a direction of length 0
 * to 1. A press places ring and knob under the finger, drags measure the offset from the ring
 * against the range, and release or cancel hides both and zeroes the output. A touch outranks the
 * keys. SyncKeys copies the keys into the same mDirection and mValue fields that touches write,
 * while GetDirection and IsDrag read the keys live.
 */
#include "game/vehicles/JoystickControl.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::Vec2;

namespace {

Vec2 ClampLength(Vec2 v, float max) {
    const float len = glm::length(v);
    // Also returns a zero vector untouched, which keeps the division below from a zero length.
    // With max 1, (3, 4) has length 5 and becomes (0.6, 0.8).
    if (!(len > max)) return v;
    return v * (max / len);
}

}  // namespace

// The references are filled in first because ResetToInit places and hides the images through them.
// References already set are kept, except theCanvas, which is always looked up.
void JoystickControl::Awake() {
    theCanvas = GetComponentInParent<engine::Canvas>();
    if (!rectTrans) rectTrans = GetComponent<engine::RectTransform>();
    if (!joystickBgRectTrans && joystickBgImage) joystickBgRectTrans = joystickBgImage->rectTransform();
    if (!joystickRectTrans && joystickImage) joystickRectTrans = joystickImage->rectTransform();
    if (engine::RectTransform* rt = rectTrans.Get()) initPos = rt->anchoredPosition;
    ResetToInit();
}

// Synced here as well as in Update, so fixed steps also find mDirection and mValue in line with
// the keys.
void JoystickControl::FixedUpdate() {
    SyncKeys();
}

void JoystickControl::Update() {
    SyncKeys();
}

uint32_t JoystickControl::HandledPointerEvents() const {
    using engine::PointerEventType;
    return engine::PointerMask(PointerEventType::Down) | engine::PointerMask(PointerEventType::Up) |
           engine::PointerMask(PointerEventType::InitializePotentialDrag) |
           engine::PointerMask(PointerEventType::Drag);
}

float JoystickControl::Range() const {
    return static_cast<float>(MovementRange);
}

void JoystickControl::OnPointerDown(engine::PointerEvent& eventData) {
    IsTouching = false;
    IsCancel = false;
    keysSteering_ = false;
    mDirection = Vec2(0, 0);
    mValue = 0;
    // The old touch state is cleared before this test, so a press while touches are off still ends
    // whatever steering was stored.
    if (!CanTouch) return;
    IsTouching = true;
    startPos = ScreenToUI(eventData.position);
    ringPos_ = startPos;
    PlaceAt(joystickBgRectTrans.Get(), startPos);
    PlaceAt(joystickRectTrans.Get(), startPos);
    SetImagesAlpha(1);
}

void JoystickControl::OnInitializePotentialDrag(engine::PointerEvent& eventData) {
    // Without the threshold, small movements steer too, instead of being held back until the
    // finger has travelled some way.
    eventData.useDragThreshold = false;
}

void JoystickControl::OnDrag(engine::PointerEvent& eventData) {
    // CancelTouch clears IsTouching, so a finger still held down after a cancel does nothing until
    // the next press.
    if (!IsTouching || IsCancel) return;
    const float range = Range();
    if (!(range > 0)) {
        // A range of nothing would divide by zero: such a joystick gives no direction.
        if (!warnedRange_)
            engine::Log::Warning("JoystickControl on '" + Name() + "': MovementRange must be above 0");
        warnedRange_ = true;
        mDirection = Vec2(0, 0);
        mValue = 0;
        return;
    }
    const Vec2 p = ScreenToUI(eventData.position);
    Vec2 ring = IsStickBgMove ? ringPos_ : startPos;
    const Vec2 raw = p - ring;
    const bool atEdge = glm::length(raw) >= range;
    // With range 100 and the ring at (0, 0), a finger at (30, 40) gives length 50: mValue 0.5,
    // mDirection (0.3, 0.4). A finger at (150, 0) is clamped to (100, 0) and gives (1, 0); a
    // moving ring then shifts to (50, 0), a fixed one stays and the knob stops at 100.
    const Vec2 offset = ClampLength(raw, range);
    if (IsStickBgMove && atEdge) {
        // The ring trails the finger at exactly the range; the knob stays under the finger.
        ring = p - offset;
        ringPos_ = ring;
        PlaceAt(joystickBgRectTrans.Get(), ring);
    }
    PlaceAt(joystickRectTrans.Get(), ring + offset);
    const float len = glm::length(offset);
    // Exactly 1 at the edge, free of the rounding that clamping and dividing could bring.
    mValue = atEdge ? 1.0f : len / range;
    mDirection = len > 0 ? offset / len * mValue : Vec2(0, 0);
}

void JoystickControl::OnPointerUp(engine::PointerEvent& /*eventData*/) {
    // After a cancel the release still arrives, but the reset has already been done.
    if (!IsTouching) return;
    ResetToInit();
    IsTouching = false;
    IsCancel = false;
}

// Stores what it finds in the caller's reference, so the scene is searched only while that
// reference is empty.
JoystickControl* JoystickControl::Resolve(engine::Ref<JoystickControl>& joystick) {
    if (JoystickControl* found = joystick.Get()) return found;
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return nullptr;
    JoystickControl* found = rt->FindObjectOfType<JoystickControl>();
    joystick = found;
    return found;
}

bool JoystickControl::IsDrag() const {
    // A finger resting without movement already counts as a drag, though its direction is still
    // zero.
    if (IsTouching) return !IsCancel;
    return glm::length(KeyDirection()) > 0;
}

Vec2 JoystickControl::GetDirection() const {
    if (IsTouching) return IsCancel ? Vec2(0, 0) : mDirection;
    return KeyDirection();
}

Vec2 JoystickControl::KeyDirection() const {
    // A hidden joystick takes no touches, so it takes no keys either.
    if (!CanTouch || keysCancelled_ || IsTouching || !IsActiveAndEnabled()) return Vec2(0, 0);
    const Vec2 stick = engine::Input::VirtualStick();
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) return Vec2(0, 0);
    // Two keys at once may give (1, 1); clamping makes it about (0.71, 0.71), so diagonals are no
    // stronger than straight directions.
    return ClampLength(stick, 1);
}

void JoystickControl::SyncKeys() {
    // Cancelled keys stay dead until the stick is back at zero, so keys held through a cancel
    // cannot resume steering. This comes before the touch test so that letting go during a touch
    // counts too.
    if (keysCancelled_ && glm::length(engine::Input::VirtualStick()) == 0) keysCancelled_ = false;
    if (IsTouching) return;
    const Vec2 keys = KeyDirection();
    if (glm::length(keys) > 0) {
        mDirection = keys;
        mValue = glm::length(keys);
        // Zeroes the fields once, when the keys let go, and only if the keys were what filled
        // them.
        keysSteering_ = true;
    } else if (keysSteering_) {
        mDirection = Vec2(0, 0);
        mValue = 0;
        keysSteering_ = false;
    }
}

void JoystickControl::CancelTouch() {
    // Held keys have no touch to end, so a latch silences them instead; SyncKeys lifts it.
    if (!IsTouching && glm::length(KeyDirection()) > 0) {
        keysCancelled_ = true;
        keysSteering_ = false;
        mDirection = Vec2(0, 0);
        mValue = 0;
        return;
    }
    if (!IsTouching || IsCancel) return;
    IsTouching = false;
    IsCancel = true;
    ResetToInit();
}

// Leaves IsTouching and IsCancel alone; the callers set those themselves.
void JoystickControl::ResetToInit() {
    ringPos_ = initPos;
    PlaceAt(joystickBgRectTrans.Get(), initPos);
    PlaceAt(joystickRectTrans.Get(), initPos);
    SetImagesAlpha(0);
    mDirection = Vec2(0, 0);
    mValue = 0;
}

Vec2 JoystickControl::ScreenToUI(Vec2 screenPos) const {
    const engine::RectTransform* area = rectTrans.Get();
    if (area == nullptr) return Vec2(0, 0);
    // A screen point that cannot be mapped into the area counts as its local origin.
    return area->ScreenToLocal(screenPos).value_or(Vec2(0, 0));
}

void JoystickControl::PlaceAt(engine::RectTransform* rt, Vec2 local) const {
    const engine::RectTransform* area = rectTrans.Get();
    if (rt == nullptr || area == nullptr) return;
    // Through window pixels, so ring and knob may sit anywhere under the canvas, not only as direct children.
    rt->SetScreenPosition(area->LocalToScreen(local));
}

void JoystickControl::SetImagesAlpha(float alpha) {
    for (engine::Image* img : {joystickBgImage.Get(), joystickImage.Get()}) {
        // Sets the whole colour, so a tint given to either image is replaced by white.
        if (img != nullptr) img->color = engine::Color(1, 1, 1, alpha);
    }
}

void JoystickControl::Reflect(engine::TypeBuilder<JoystickControl>& type) {
    type.Field("theCanvas", &JoystickControl::theCanvas)
        .Field("rectTrans", &JoystickControl::rectTrans)
        .Field("joystickBgRectTrans", &JoystickControl::joystickBgRectTrans)
        .Field("joystickRectTrans", &JoystickControl::joystickRectTrans)
        .Field("joystickBgImage", &JoystickControl::joystickBgImage)
        .Field("joystickImage", &JoystickControl::joystickImage)
        .Field("initPos", &JoystickControl::initPos)
        .Field("startPos", &JoystickControl::startPos)
        .Field("MovementRange", &JoystickControl::MovementRange)
        .Field("IsStickBgMove", &JoystickControl::IsStickBgMove)
        .Field("CanTouch", &JoystickControl::CanTouch)
        .Field("IsTouching", &JoystickControl::IsTouching)
        .Field("IsCancel", &JoystickControl::IsCancel)
        .Field("mDirection", &JoystickControl::mDirection)
        .Field("mValue", &JoystickControl::mValue);
}

}  // namespace game
