#pragma once
// The on-screen floating joystick: a full-screen touch area whose ring and knob appear under the finger and
// turn the drag into a direction of length 0..1 (screen x right, screen y up). Keys and a gamepad stick feed
// the same direction while no touch is in progress. IsDrag() is the game's one test of whether the player
// moves.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiFwd.h"

namespace game {

class JoystickControl : public engine::Component, public engine::IPointerHandler {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<JoystickControl>& type);
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    /* POINTER */
    uint32_t HandledPointerEvents() const override;
    void OnPointerDown(engine::PointerEvent& eventData) override;
    /// Takes drags from the first pixel of movement: the joystick has no dead zone.
    void OnInitializePotentialDrag(engine::PointerEvent& eventData) override;
    void OnDrag(engine::PointerEvent& eventData) override;
    void OnPointerUp(engine::PointerEvent& eventData) override;

    /// `joystick`'s target, or when it is unset the scene's joystick (then remembered in `joystick`); none
    /// when the scene has none. For the components that find the joystick themselves.
    static JoystickControl* Resolve(engine::Ref<JoystickControl>& joystick);

    /* STATE */
    /// True while a touch is in progress and was not cancelled, or while the keys or the gamepad stick point
    /// somewhere (touches allowed, the joystick shown, no cancel waiting for them to let go).
    bool IsDrag() const;
    /// The direction of the drag (or of the keys and stick), length 0..1; zero when not dragging.
    engine::Vec2 GetDirection() const;
    /// Stops a drag in progress: the finger (or key) must be lifted before input counts again.
    void CancelTouch();
    /// Puts ring and knob back at initPos, hides them and zeroes the direction.
    void ResetToInit();
    /// A window point in the touch area's local units (origin at its pivot, y up); zero when the touch area
    /// has no place on a canvas.
    engine::Vec2 ScreenToUI(engine::Vec2 screenPos) const;

    /* FIELDS */
    engine::Ref<engine::Canvas> theCanvas;
    engine::Ref<engine::RectTransform> rectTrans;
    engine::Ref<engine::RectTransform> joystickBgRectTrans;
    engine::Ref<engine::RectTransform> joystickRectTrans;
    engine::Ref<engine::Image> joystickBgImage;
    engine::Ref<engine::Image> joystickImage;
    engine::Vec2 initPos{0, 0};
    engine::Vec2 startPos{0, 0};
    /// How far the knob may leave the ring's centre, in interface units.
    int MovementRange = 100;
    /// The ring is dragged along once the finger goes beyond the range.
    bool IsStickBgMove = false;
    /// Touches (and keys) are ignored while false.
    bool CanTouch = true;
    bool IsTouching = false;
    bool IsCancel = false;
    /// The direction; its length is mValue.
    engine::Vec2 mDirection{0, 0};
    /// Knob distance over MovementRange, 0..1.
    float mValue = 0;

  private:
    // The keys' and stick's direction while they may steer, else none.
    engine::Vec2 KeyDirection() const;
    // Mirrors the keys' direction into mDirection and mValue while no touch is in progress.
    void SyncKeys();
    // Puts a ring or knob at a point of the touch area's local units.
    void PlaceAt(engine::RectTransform* rt, engine::Vec2 local) const;
    void SetImagesAlpha(float alpha);
    float Range() const;

    engine::Vec2 ringPos_{0, 0};  // the ring's place in the touch area's local units
    bool keysCancelled_ = false;  // a cancel hit while a key was held: wait for the keys to let go
    bool keysSteering_ = false;
    bool warnedRange_ = false;
};

}  // namespace game
