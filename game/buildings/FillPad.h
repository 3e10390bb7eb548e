#pragma once
// The trigger volume of a pad that fills while the player's truck stands on it and acts once it is full (the
// advert pad and the VIP shop pad). The fill sprite grows in width with the progress and saturates as it
// fills: hue h, saturation s times the progress, value v, taken from its colour on creation.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/RenderFwd.h"
#include "game/vehicles/VehiclesFwd.h"

namespace game {

class FillPad : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<FillPad>& type);
    /// Takes the fill sprite's colour and width.
    void Awake() override;
    /// Progress 0, not triggered, sprite redrawn.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// The fill sprite's width and colour for `ratio` (0..1, clamped).
    void Redraw(float ratio);

    /// Hue, saturation and value (each 0..1) of an RGB colour; alpha is ignored.
    static engine::Vec3 RgbToHsv(const engine::Color& color);
    /// The RGB colour of hue, saturation and value (each 0..1) with alpha `a`.
    static engine::Color HsvToRgb(float h, float s, float v, float a = 1.0f);

    /* FIELDS */
    /// A sprite whose width shows the progress.
    engine::Ref<engine::SpriteRenderer> fillSprite;
    /// Seconds of standing to fill the pad.
    float fillTime = 1.0f;
    float fillTempTime = 0;
    bool isTriggered = false;
    float h = 0;
    float s = 0;
    float v = 1;
    /// The scene's joystick; found by type when unset.
    engine::Ref<JoystickControl> joystickControl;

  protected:
    /// Whether the pad may fill now (an advert is ready).
    virtual bool CanFill() const { return true; }
    /// A truck entered; by default it starts filling.
    virtual void OnTruckEnter() { isTriggered = true; }
    /// The pad is full.
    virtual void Complete() = 0;
    /// Runs after each frame's redraw.
    virtual void AfterRedraw() {}

  private:
    int trucksInside_ = 0;
    float fullWidth_ = 1;
    float alpha_ = 1;
};

}  // namespace game
