/*
 * Turns standing time into progress: a cab's entry sets isTriggered, Update adds frame time to
 * fillTempTime while CanFill() agrees, and Complete() runs once that time exceeds fillTime and the
 * joystick is not dragged. Redraw draws the ratio from the hue, saturation, value, alpha and width
 * that Awake read from the sprite, so Awake has to run before the first redraw overwrites them.
 */
#include "game/buildings/FillPad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/buildings/PadInput.h"
#include "game/vehicles/JoystickControl.h"

namespace game {

engine::Vec3 FillPad::RgbToHsv(const engine::Color& c) {
    const float maxC = std::max({c.r, c.g, c.b});
    const float minC = std::min({c.r, c.g, c.b});
    const float delta = maxC - minC;
    float hue = 0;
    if (delta > 0) {
        if (maxC == c.r) {
            // Negative when blue exceeds green, so the result is wrapped below: (1, 0, 0.5) gives
            // -0.5, then -0.083 after the division, then 0.917.
            hue = std::fmod((c.g - c.b) / delta, 6.0f);
        } else if (maxC == c.g) {
            hue = (c.b - c.r) / delta + 2.0f;
        } else {
            hue = (c.r - c.g) / delta + 4.0f;
        }
        hue /= 6.0f;
        if (hue < 0) hue += 1.0f;
    }
    const float sat = maxC > 0 ? delta / maxC : 0.0f;
    return {hue, sat, maxC};
}

engine::Color FillPad::HsvToRgb(float hue, float sat, float val, float a) {
    hue = hue - std::floor(hue);
    sat = std::clamp(sat, 0.0f, 1.0f);
    const float sector = hue * 6.0f;
    // A tiny negative hue can round up to exactly 1 above, which makes the sector 6; the modulo
    // brings it back to 0. A hue of 0.25 gives sector 1.5, so i is 1 and f is 0.5.
    const int i = static_cast<int>(sector) % 6;
    const float f = sector - std::floor(sector);
    const float p = val * (1 - sat);
    const float q = val * (1 - sat * f);
    const float t = val * (1 - sat * (1 - f));
    switch (i) {
        case 0:
            return {val, t, p, a};
        case 1:
            return {q, val, p, a};
        case 2:
            return {p, val, t, a};
        case 3:
            return {p, q, val, a};
        case 4:
            return {t, p, val, a};
        default:
            return {val, p, q, a};
    }
}

void FillPad::Awake() {
    if (const engine::SpriteRenderer* sprite = fillSprite.Get()) {
        const engine::Vec3 hsv = RgbToHsv(sprite->color);
        h = hsv.x;
        s = hsv.y;
        v = hsv.z;
        alpha_ = sprite->color.a;
        fullWidth_ = sprite->size.x;
    }
}

void FillPad::OnEnable() {
    fillTempTime = 0;
    isTriggered = false;
    Redraw(0);
}

void FillPad::OnDisable() {
    // A pad leaving the world hears no exits: nothing stays inside it.
    trucksInside_ = 0;
    isTriggered = false;
}

void FillPad::OnTriggerEnter(engine::Collider& other) {
    if (!PadInput::IsTruckCab(other)) return;
    ++trucksInside_;
    OnTruckEnter();
}

void FillPad::OnTriggerExit(engine::Collider& other) {
    if (!PadInput::IsTruckCab(other)) return;
    // The cab may have several colliders: the truck has left once none is inside.
    if (trucksInside_ > 0) --trucksInside_;
    if (trucksInside_ == 0) isTriggered = false;
}

void FillPad::Update() {
    if (isTriggered && CanFill()) {
        fillTempTime += PadInput::FrameTime();
        // While the player drags, a full pad stays full and keeps counting, so it completes on the
        // first frame without dragging.
        if (fillTempTime > fillTime && !PadInput::IsDragging(joystickControl)) {
            fillTempTime = 0;
            // Cleared before Complete(), so a truck that stays on the pad does not start a second
            // fill by itself.
            isTriggered = false;
            Complete();
        }
    } else {
        // Progress is lost when CanFill() turns false, but isTriggered stays set, so filling
        // starts again from zero once it is allowed.
        fillTempTime = 0;
    }
    Redraw(fillTime > 0 ? fillTempTime / fillTime : 0.0f);
    AfterRedraw();
}

void FillPad::Redraw(float ratio) {
    engine::SpriteRenderer* sprite = fillSprite.Get();
    if (sprite == nullptr) return;
    // A NaN would pass through std::clamp unchanged, so it is caught first.
    ratio = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
    sprite->size.x = fullWidth_ * ratio;
    sprite->color = HsvToRgb(h, s * ratio, v, alpha_);
}

void FillPad::Reflect(engine::TypeBuilder<FillPad>& type) {
    type.Abstract()
        .Field("fillSprite", &FillPad::fillSprite)
        .Field("fillTime", &FillPad::fillTime)
        .Field("fillTempTime", &FillPad::fillTempTime)
        .Field("isTriggered", &FillPad::isTriggered)
        .Field("h", &FillPad::h)
        .Field("s", &FillPad::s)
        .Field("v", &FillPad::v)
        .Field("joystickControl", &FillPad::joystickControl);
}

}  // namespace game
