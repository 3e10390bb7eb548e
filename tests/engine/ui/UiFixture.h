#pragma once
// A runtime with the screen interface on a 768 x 1280 screen (the reference size, so one canvas unit is one
// pixel and a canvas point (x, y) is the pixel (384 + x, 640 - y)), the pointer state reset, and builders
// for canvases and elements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace uitest {

/// Journals every pointer callback it receives as "Name:Event".
class Recorder : public engine::Component, public engine::IPointerHandler {
  public:
    uint32_t handles = engine::AllPointerEvents;
    bool noDragThreshold = false;
    std::vector<std::string>* journal = nullptr;
    std::vector<engine::PointerEvent> events;

    uint32_t HandledPointerEvents() const override { return handles; }
    void OnPointerDown(engine::PointerEvent& e) override { Note("Down", e); }
    void OnPointerUp(engine::PointerEvent& e) override { Note("Up", e); }
    void OnPointerClick(engine::PointerEvent& e) override { Note("Click", e); }
    void OnInitializePotentialDrag(engine::PointerEvent& e) override {
        if (noDragThreshold) e.useDragThreshold = false;
        Note("Init", e);
    }
    void OnBeginDrag(engine::PointerEvent& e) override { Note("Begin", e); }
    void OnDrag(engine::PointerEvent& e) override { Note("Drag", e); }
    void OnEndDrag(engine::PointerEvent& e) override { Note("End", e); }

  private:
    void Note(const char* what, const engine::PointerEvent& e) {
        events.push_back(e);
        if (journal) journal->push_back(Name() + ":" + what);
    }
};

class UiFixture : public testsupport::RuntimeFixture {
  protected:
    static constexpr engine::Vec2 Screen{768, 1280};

    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::RegisterUiTypes();
        engine::Input::Reset();
        ui = &engine::UiSystem::Install(*runtime);
        ui->SetScreenSize(Screen);
    }
    void TearDown() override {
        engine::Input::Reset();
        RuntimeFixture::TearDown();
    }

    engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        engine::GameObject* go = runtime->CreateObject(name);
        go->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
        go->AddComponent<engine::RectTransform>();
        return go;
    }
    /// An element with point anchors at the parent's centre: `center` and `size` in the parent's units.
    engine::GameObject* MakeBox(engine::GameObject* parent, const std::string& name, engine::Vec2 center,
                                engine::Vec2 size) {
        engine::GameObject* go = runtime->CreateObject(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        return go;
    }
    /// A box with an image that catches the pointer.
    engine::GameObject* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vec2 center,
                                  engine::Vec2 size) {
        engine::GameObject* go = MakeBox(parent, name, center, size);
        go->AddComponent<engine::Image>();
        return go;
    }
    Recorder* Record(engine::GameObject* go, uint32_t handles = engine::AllPointerEvents) {
        auto* r = go->AddComponent<Recorder>();
        r->handles = handles;
        r->journal = &journal;
        return r;
    }
    /// The pixel of a canvas point (canvas units, y up, origin at the centre).
    static engine::Vec2 Px(engine::Vec2 canvas) { return {Screen.x / 2 + canvas.x, Screen.y / 2 - canvas.y}; }

    void Down(engine::Vec2 canvas) { ui->RoutePointer(engine::PointerPhase::Down, Px(canvas)); }
    void Move(engine::Vec2 canvas) { ui->RoutePointer(engine::PointerPhase::Move, Px(canvas)); }
    void Up(engine::Vec2 canvas) { ui->RoutePointer(engine::PointerPhase::Up, Px(canvas)); }

    engine::UiSystem* ui = nullptr;
    std::vector<std::string> journal;
};

}  // namespace uitest
