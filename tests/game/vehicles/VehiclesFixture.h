#pragma once
// A runtime with the game's vehicle and camera types registered, the screen interface on a 768 x 1280 screen
// (the reference size: a canvas point (x, y) is the pixel (384 + x, 640 - y)), input reset, the movement lock
// open, and a builder for the floating joystick as the game scene has it.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/core/GameData.h"
#include "game/vehicles/JoystickControl.h"
#include "game/vehicles/VehiclesRegistration.h"
#include "tests/support/RuntimeFixture.h"

namespace vehiclestest {

class VehiclesFixture : public testsupport::RuntimeFixture {
  protected:
    static constexpr engine::Vec2 Screen{768, 1280};

    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::RegisterUiTypes();
        game::RegisterVehiclesTypes();
        engine::Input::Reset();
        ui = &engine::UiSystem::Install(*runtime);
        ui->SetScreenSize(Screen);
        game::GameData::Instance().Moveable();
    }
    void TearDown() override {
        engine::Input::Reset();
        game::GameData::Instance().Moveable();
        RuntimeFixture::TearDown();
    }

    /// A canvas point in window pixels.
    static engine::Vec2 Px(engine::Vec2 canvas) { return {384 + canvas.x, 640 - canvas.y}; }

    /// A full-screen touch area with a ring and a knob, wired before it wakes.
    game::JoystickControl* MakeJoystick(bool wire = true) {
        engine::GameObject* canvas = runtime->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        engine::GameObject* area = runtime->CreateObject("Joystick", canvas);
        area->SetActive(false);
        auto* rt = area->AddComponent<engine::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        area->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
        ring = MakeImage(area, "Ring", 200);
        knob = MakeImage(area, "Knob", 80);
        auto* js = area->AddComponent<game::JoystickControl>();
        if (wire) {
            js->joystickBgImage = ring;
            js->joystickImage = knob;
        }
        area->SetActive(true);
        return js;
    }
    /// Where an element's pivot is, in canvas units.
    static engine::Vec2 At(const engine::Image* img) { return img->rectTransform()->CanvasPosition(); }

    engine::UiSystem* ui = nullptr;
    engine::Image* ring = nullptr;
    engine::Image* knob = nullptr;

  private:
    engine::Image* MakeImage(engine::GameObject* parent, const char* name, float size) {
        engine::GameObject* go = runtime->CreateObject(name, parent);
        go->AddComponent<engine::RectTransform>()->sizeDelta = {size, size};
        auto* img = go->AddComponent<engine::Image>();
        img->raycastTarget = false;
        return img;
    }
};

}  // namespace vehiclestest
