/*
 * Puts the on-screen joystick through touches, held keys and cancels, and checks the direction and
 * strength it reports and where its ring and knob end up. The helpers build pointer events from
 * canvas points and hand them straight to the joystick; the closing tests instead go through the
 * UI's pointer routing and the input fed for a frame. A touch runs as down, drags, up, and the
 * idle state is the common yardstick before and after it. Strength is the drag distance divided by
 * a range of 100 units, capped at 1. Keys are imitated by a script stick, which stays set until it
 * is cleared.
 */
#include "game/vehicles/JoystickControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "tests/game/vehicles/VehiclesFixture.h"

namespace {

using engine::PointerEvent;
using engine::Vec2;
using game::JoystickControl;

class JoystickControlTest : public vehiclestest::VehiclesFixture {
  protected:
    void SetUp() override {
        VehiclesFixture::SetUp();
        js = MakeJoystick();
    }
    // Pointer events straight to the handler, at canvas points (the touch area covers the screen, so its
    // local units are canvas units).
    void Down(Vec2 p) {
        PointerEvent e;
        // The press position is set to the same point, so the event describes a touch that hasn't
        // moved yet.
        e.position = e.pressPosition = Px(p);
        js->OnPointerDown(e);
    }
    void Drag(Vec2 p) {
        PointerEvent e;
        e.position = Px(p);
        js->OnDrag(e);
    }
    void Up() {
        PointerEvent e;
        js->OnPointerUp(e);
    }
    // Idle means more than a zero direction: both images are fully transparent and back at the
    // joystick's starting position, so nothing of the last touch shows.
    void ExpectIdle() {
        EXPECT_FALSE(js->IsDrag());
        EXPECT_EQ(js->GetDirection(), Vec2(0, 0));
        EXPECT_EQ(js->mValue, 0);
        EXPECT_FLOAT_EQ(ring->color.a, 0) << "the idle joystick is invisible";
        EXPECT_FLOAT_EQ(knob->color.a, 0);
        EXPECT_NEAR(glm::length(At(ring) - js->initPos), 0, 1e-3f);
        EXPECT_NEAR(glm::length(At(knob) - js->initPos), 0, 1e-3f);
    }

    JoystickControl* js = nullptr;
};

// Both components are printed when one of them is off, so a failure shows the whole vector.
void ExpectVec(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol) << "(" << got.x << ", " << got.y << ")";
    EXPECT_NEAR(got.y, want.y, tol) << "(" << got.x << ", " << got.y << ")";
}

TEST_F(JoystickControlTest, StartsIdleAndInvisible) {
    EXPECT_EQ(js->rectTrans.Get(), js->GetComponent<engine::RectTransform>());
    EXPECT_EQ(js->theCanvas.Get(), js->gameObject().Parent()->GetComponent<engine::Canvas>());
    ExpectIdle();
}

// The ring and knob are expected canvas points after the last drag. The value is the expected
// length of the direction, from 0 to 1.
struct DragCase {
    const char* name;
    bool bgMove;
    Vec2 start;
    std::vector<Vec2> drags;
    Vec2 ring, knob, direction;
    float value;
};

class JoystickDrag : public JoystickControlTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, TurnsTheDragIntoADirection) {
    const DragCase& c = GetParam();
    // Set before the touch begins, so the whole drag runs in one mode.
    js->IsStickBgMove = c.bgMove;
    Down(c.start);
    EXPECT_FLOAT_EQ(ring->color.a, 1);
    EXPECT_FLOAT_EQ(knob->color.a, 1);
    // The ring jumps to wherever the finger lands, which makes that point the centre of the drag.
    ExpectVec(At(ring), c.start);
    for (Vec2 p : c.drags)
        Drag(p);
    ExpectVec(At(ring), c.ring);
    ExpectVec(At(knob), c.knob);
    ExpectVec(js->GetDirection(), c.direction, 1e-4f);
    // The reported strength and the length of the direction must tell the same story, since code
    // may read either.
    EXPECT_NEAR(glm::length(js->GetDirection()), c.value, 1e-5f);
    EXPECT_NEAR(js->mValue, c.value, 1e-6f);
    EXPECT_TRUE(js->IsDrag());
}

// In InsideRange the finger goes from (10, 20) to (40, 60), an offset of (30, 40) with length 50,
// so the direction is (0.3, 0.4) and the value 0.5. In RingTrailsFinger the offset (300, 400) has
// length 500; the ring follows to 100 units short of the finger, at (300, 400) - (60, 80) = (240,
// 320).
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickDrag,
    ::testing::Values(
        DragCase{"InsideRange", false, {10, 20}, {{40, 60}}, {10, 20}, {40, 60}, {0.3f, 0.4f}, 0.5f},
        // Far outside the ring: exactly full strength, the knob on the ring's edge.
        DragCase{"ClampedToRange", false, {0, 0}, {{300, 400}}, {0, 0}, {60, 80}, {0.6f, 0.8f}, 1.0f},
        DragCase{"ExactlyAtRange", false, {0, 0}, {{0, -100}}, {0, 0}, {0, -100}, {0, -1}, 1.0f},
        // No dead zone: one unit of drag gives a hundredth.
        DragCase{"NoDeadZone", false, {0, 0}, {{1, 0}}, {0, 0}, {1, 0}, {0.01f, 0}, 0.01f},
        DragCase{"TouchThatDoesNotMove", false, {5, 5}, {{5, 5}}, {5, 5}, {5, 5}, {0, 0}, 0},
        // With the ring dragged along it trails the finger at exactly the range...
        DragCase{"RingTrailsFinger", true, {0, 0}, {{300, 400}}, {240, 320}, {300, 400}, {0.6f, 0.8f}, 1.0f},
        // ... and stays put once the finger is back inside the range of its new place.
        DragCase{"RingStaysOnceInside",
                 true,
                 {0, 0},
                 {{300, 400}, {240, 370}},
                 {240, 320},
                 {240, 370},
                 {0, 0.5f},
                 0.5f},
        DragCase{"RingStillWithinRange", true, {0, 0}, {{30, 40}}, {0, 0}, {30, 40}, {0.3f, 0.4f}, 0.5f}),
    [](const auto& p) { return std::string(p.param.name); });

// Dragging and having a direction are separate facts: a resting finger is a drag with zero
// direction, so neither may be derived from the other.
TEST_F(JoystickControlTest, ATouchThatDoesNotMoveCountsAsDragging) {
    Down({50, 50});
    EXPECT_TRUE(js->IsDrag());
    EXPECT_EQ(js->GetDirection(), Vec2(0, 0));
}

TEST_F(JoystickControlTest, ReleaseResetsToIdle) {
    Down({0, 0});
    Drag({50, 0});
    Up();
    ExpectIdle();
    EXPECT_FALSE(js->IsTouching);
}

// The cancelled state outlives the release and ends with the next press. If it ended earlier, a
// finger still on the screen would start steering again.
TEST_F(JoystickControlTest, CancelStopsTheDragUntilTheFingerLifts) {
    Down({0, 0});
    Drag({50, 0});
    js->CancelTouch();
    ExpectIdle();
    EXPECT_TRUE(js->IsCancel);
    Drag({80, 0});  // the finger is still down and moving: nothing
    ExpectIdle();
    Up();  // lifting the finger changes nothing either
    EXPECT_TRUE(js->IsCancel);
    ExpectIdle();
    js->CancelTouch();  // nothing to cancel
    EXPECT_FALSE(js->IsTouching);
    Down({0, 0});  // a new touch starts clean
    Drag({0, 50});
    EXPECT_FALSE(js->IsCancel);
    ExpectVec(js->GetDirection(), {0, 0.5f});
}

TEST_F(JoystickControlTest, CanTouchFalseIgnoresTouches) {
    js->CanTouch = false;
    Down({10, 10});
    Drag({50, 10});
    ExpectIdle();
    EXPECT_FALSE(js->IsTouching);
}

// Strength is a division by the range, so a range of 0 has to be caught: the result is zero and an
// error is logged.
TEST_F(JoystickControlTest, BadRangeGivesNoDirection) {
    js->MovementRange = 0;
    Down({0, 0});
    Drag({50, 0});
    EXPECT_EQ(js->GetDirection(), Vec2(0, 0));
    EXPECT_EQ(js->mValue, 0);
    EXPECT_TRUE(engine::Log::Contains("MovementRange must be above 0"));
}

// Without the two images the direction must still be worked out. A drag of 200 is twice the range
// and is capped to (0, 1).
TEST_F(JoystickControlTest, WorksWithoutRingAndKnob) {
    JoystickControl* bare = MakeJoystick(false);
    PointerEvent e;
    e.position = Px({0, 0});
    bare->OnPointerDown(e);
    e.position = Px({0, 200});
    bare->OnDrag(e);
    ExpectVec(bare->GetDirection(), {0, 1});
}

TEST_F(JoystickControlTest, KeysAndStickSteerLikeADrag) {
    engine::Input::SetScriptStick(Vec2(0, 1));
    EXPECT_TRUE(js->IsDrag());
    ExpectVec(js->GetDirection(), {0, 1});
    // GetDirection answers at once, while the mDirection and mValue fields catch up when a frame
    // runs.
    Frames(1);
    ExpectVec(js->mDirection, {0, 1});  // mirrored for readers of the field
    EXPECT_FLOAT_EQ(js->mValue, 1);

    // A touch wins over the keys while it lasts.
    Down({0, 0});
    EXPECT_TRUE(js->IsDrag());
    // The resting touch gives zero even though the stick still says (0, 1), so the two inputs
    // aren't mixed.
    EXPECT_EQ(js->GetDirection(), Vec2(0, 0));
    Drag({-50, 0});
    ExpectVec(js->GetDirection(), {-0.5f, 0});
    Up();
    // The stick was held throughout, so it takes over again as soon as the finger lifts, with no
    // frame needed.
    ExpectVec(js->GetDirection(), {0, 1});

    engine::Input::SetScriptStick(std::nullopt);
    EXPECT_FALSE(js->IsDrag());
    Frames(1);
    EXPECT_EQ(js->mDirection, Vec2(0, 0));

    engine::Input::SetScriptStick(Vec2(1, 0));
    // Refusing touches also shuts out the keys, although the stick is still held over.
    js->CanTouch = false;
    EXPECT_FALSE(js->IsDrag());
    js->CanTouch = true;
    js->gameObject().SetActive(false);
    EXPECT_FALSE(js->IsDrag()) << "a hidden joystick takes no keys";
}

// A held key would steer again right after a cancel, so it is ignored until a frame has seen it
// released. After that, a new press counts at once.
TEST_F(JoystickControlTest, CancelHoldsTheKeysUntilTheyLetGo) {
    engine::Input::SetScriptStick(Vec2(1, 0));
    Frames(1);
    js->CancelTouch();
    EXPECT_FALSE(js->IsDrag());
    Frames(2);
    EXPECT_FALSE(js->IsDrag());
    EXPECT_EQ(js->mDirection, Vec2(0, 0));
    engine::Input::SetScriptStick(std::nullopt);
    Frames(1);
    engine::Input::SetScriptStick(Vec2(-1, 0));
    EXPECT_TRUE(js->IsDrag());
    ExpectVec(js->GetDirection(), {-1, 0});
}

TEST_F(JoystickControlTest, RoutedPointerDragsFromTheFirstPixel) {
    ui->RoutePointer(engine::PointerPhase::Down, Px({100, 100}));
    EXPECT_TRUE(js->IsTouching);
    ExpectVec(At(ring), {100, 100});
    // Three units give 0.03, so the routed drag isn't held back by a minimum distance before it
    // starts.
    ui->RoutePointer(engine::PointerPhase::Move, Px({103, 100}));
    ExpectVec(js->GetDirection(), {0.03f, 0});
    ui->RoutePointer(engine::PointerPhase::Move, Px({100, 500}));
    ExpectVec(js->GetDirection(), {0, 1});
    ui->RoutePointer(engine::PointerPhase::Up, Px({100, 500}));
    ExpectIdle();
}

// Notes the frame of the first FixedUpdate that finds the joystick giving a direction, as the truck's
// steering reads it.
class SteerProbe : public engine::Component {
  public:
    engine::Ref<JoystickControl> joystick;
    // Zero stands for no steering seen yet; the test resets it before each case, and later steps
    // don't overwrite the first frame found.
    uint64_t steerFrame = 0;
    void FixedUpdate() override {
        const JoystickControl* js = joystick.Get();
        if (steerFrame == 0 && js && js->GetDirection() != Vec2(0, 0))
            steerFrame = engine::Runtime::Current()->clock().FrameCount();
    }
};

// A touch steers in the frame it is made, as the keys do: the drag reaches the joystick in the frame's input
// phase, before the fixed step that moves the truck. A button tapped with a key held is clicked in the same
// frame the key steers.
TEST_F(JoystickControlTest, TouchAndKeysSteerInTheFrameTheyAreMade) {
    engine::GameObject* go = runtime->CreateObject("Boost", js->gameObject().Parent());
    auto* rt = go->AddComponent<engine::RectTransform>();
    // The button lies at y -500, well away from the joystick touch at (100, 100), so a tap reaches
    // one or the other.
    rt->anchoredPosition = {0, -500};
    rt->sizeDelta = {200, 100};
    go->AddComponent<engine::Image>();
    auto* boost = go->AddComponent<engine::Button>();
    uint64_t clickFrame = 0;
    boost->onClick.Connect(boost, [&] { clickFrame = runtime->clock().FrameCount(); });
    auto* probe = runtime->CreateObject("Probe")->AddComponent<SteerProbe>();
    probe->joystick = js;
    // One step with no input lets the new button and probe start before the first case is
    // measured.
    runtime->Step(0.02);

    using engine::Input;
    using engine::PointerPhase;
    const struct {
        const char* name;
        std::function<void()> feed;
        bool clicks;
    } cases[] = {
        {"a touch dragged on the joystick",
         [] {
             Input::FeedPointer(PointerPhase::Down, Px({100, 100}));
             Input::FeedPointer(PointerPhase::Move, Px({100, 200}));
         },
         false},
        {"the D key", [] { Input::FeedKey("D", true); }, false},
        {"the D key and a tap on a button",
         [] {
             Input::FeedKey("D", true);
             Input::FeedPointer(PointerPhase::Down, Px({0, -500}));
             Input::FeedPointer(PointerPhase::Up, Px({0, -500}));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe->steerFrame = 0;
        clickFrame = 0;
        // The input frame is opened before the events are fed, so they belong to the step that
        // follows.
        Input::BeginFrame();
        c.feed();
        runtime->Step(0.02);  // one fixed step
        const uint64_t frame = runtime->clock().FrameCount();
        EXPECT_EQ(probe->steerFrame, frame);
        // A click must fall in the same frame as the steering; in the cases without a tap the
        // counter has to stay at the 0 it was reset to.
        EXPECT_EQ(clickFrame, c.clicks ? frame : 0);

        // Undoes the case's input in a frame of its own. The touch case leaves the pointer down,
        // so it is lifted where it is; releasing D does no harm where it wasn't pressed.
        Input::BeginFrame();
        if (Input::PointerHeld()) Input::FeedPointer(PointerPhase::Up, Input::PointerPosition());
        Input::FeedKey("D", false);
        runtime->Step(0.02);
        // Stops the test here if input is left over, since it would make the next case appear to
        // steer.
        ASSERT_FALSE(js->IsDrag());
    }
}

}  // namespace
