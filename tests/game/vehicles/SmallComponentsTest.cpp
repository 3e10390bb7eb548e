// The small player-side components: the plain pointer reader, the rotation lock, the drifting decoration, the
// sound settings applied on start and the trigger counter of test scenes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/fx/SampleSound2D.h"
#include "game/platform/QZApplication.h"
#include "game/vehicles/HandleInput.h"
#include "game/vehicles/LockRotate.h"
#include "game/vehicles/MoveAndRotate.h"
#include "game/vehicles/PlayerSoundControl.h"
#include "game/vehicles/TriggerCounter.h"
#include "tests/game/vehicles/VehiclesFixture.h"

namespace {

using engine::Input;
using engine::PointerPhase;
using engine::Vec2;
using engine::Vec3;

// Adds hand-fed pointer input to the vehicles fixture, so that each test decides exactly which
// events one frame sees.
class SmallComponentsTest : public vehiclestest::VehiclesFixture {
  protected:
    // One frame with the pointer events fed before it, as the loop does.
    template <typename F>
    void Frame(F&& feed) {
        // Begins the input frame before feeding, so that the events belong to the frame the
        // components then update in. An empty feed stands for a frame without pointer events.
        Input::BeginFrame();
        feed();
        Frames(1);
    }
};

TEST_F(SmallComponentsTest, HandleInputReportsTheReversedDragOfEachFrame) {
    auto* h = runtime->CreateObject("Input")->AddComponent<game::HandleInput>();
    int downs = 0, ups = 0;
    engine::Connection d = h->OnTouchDown.Connect([&] { ++downs; });
    engine::Connection u = h->OnTouchUp.Connect([&] { ++ups; });
    // Runs the component once without input before the first press.
    Frame([] {});

    Frame([] { Input::FeedPointer(PointerPhase::Down, {100, 100}); });
    EXPECT_TRUE(h->IsTouching);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(h->GetMoveInput(), Vec2(0, 0));
    Frame([] { Input::FeedPointer(PointerPhase::Move, {110, 95}); });
    // The pointer went from (100, 100) to (110, 95), a step of (10, -5), and the reported input is
    // its negative. It covers one frame only, so the next frame without movement reads zero
    // although the touch is still held.
    EXPECT_EQ(h->GetMoveInput(), Vec2(-10, 5));
    Frame([] {});  // held, not moved
    EXPECT_EQ(h->GetMoveInput(), Vec2(0, 0));
    Frame([] { Input::FeedPointer(PointerPhase::Up, {110, 95}); });
    EXPECT_FALSE(h->IsTouching);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(h->MoveOffset, Vec2(0, 0));

    // A tap within one frame goes down and up.
    Frame([] {
        Input::FeedPointer(PointerPhase::Down, {5, 5});
        Input::FeedPointer(PointerPhase::Up, {5, 5});
    });
    // Both events must be raised although the touch is already over when the component updates;
    // looking only at whether the pointer is down at that moment would miss the tap.
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_FALSE(h->IsTouching);
}

TEST_F(SmallComponentsTest, HandleInputIgnoresPressesOverTheInterfaceAndWhenOff) {
    auto* h = runtime->CreateObject("Input")->AddComponent<game::HandleInput>();
    // A full-screen panel: the interface sets the over-interface flag before Update reads it.
    engine::GameObject* canvas = runtime->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    engine::GameObject* panel = runtime->CreateObject("Panel", canvas);
    auto* rt = panel->AddComponent<engine::RectTransform>();
    // Anchors at 0 and 1 with no extra size stretch the panel over the whole canvas, so the press
    // at (1, 1) lands on it.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    panel->AddComponent<engine::Image>();
    Frame([] {});
    Frame([] { Input::FeedPointer(PointerPhase::Down, {1, 1}); });
    EXPECT_TRUE(Input::PointerOverUi());
    EXPECT_FALSE(h->IsTouching) << "a press over the interface is the interface's";
    Frame([] { Input::FeedPointer(PointerPhase::Up, {1, 1}); });

    // With the panel hidden, a press reaches the component, which gives a running touch to switch
    // off.
    panel->SetActive(false);
    Frame([] { Input::FeedPointer(PointerPhase::Down, {10, 10}); });
    ASSERT_TRUE(h->IsTouching);
    // Switching off in the middle of a drag ends the touch, and the 30 pixel move of that frame is
    // not reported.
    h->IsCanTouch = false;
    Frame([] { Input::FeedPointer(PointerPhase::Move, {40, 10}); });
    EXPECT_FALSE(h->IsTouching);
    EXPECT_EQ(h->GetMoveInput(), Vec2(0, 0));
}

TEST_F(SmallComponentsTest, LockRotateKeepsItsWorldRotationUnderATurningParent) {
    engine::GameObject* truck = runtime->CreateObject("Truck");
    engine::GameObject* label = runtime->CreateObject("Label", truck);
    label->transform().SetEulerAngles({30, 0, 0});
    // Added while the truck is still unturned, because the lock takes the label's world rotation
    // at this point. Taken after the truck's turn, it would hold a yaw of 90 instead of 0.
    label->AddComponent<game::LockRotate>();
    truck->transform().SetEulerAngles({0, 90, 0});
    Frames(1);
    const Vec3 e = label->transform().EulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
}

// One setup of the drifting decoration with the pose expected from it. The forward vector stands
// for the rotation, which avoids comparing Euler angles near a pitch of 90 degrees.
struct DriftCase {
    const char* name;
    engine::Space space;
    bool isMove, isRotate;
    Vec3 position;  // after one second, starting at the origin turned 90 degrees about y
    Vec3 forward;
};

class Drift : public SmallComponentsTest, public ::testing::WithParamInterface<DriftCase> {};

// The object starts facing world +x, so the two spaces can be told apart: a move of 2 a second
// along z ends at (0, 0, 2) in world space, where its own axes would give (2, 0, 0). The rotation
// is 90 degrees in the same second. The tolerance of 0.05 allows for about one frame, since a
// frame moves 2 / 60 = 0.033.
TEST_P(Drift, MovesInWorldSpaceAndTurnsInItsSpace) {
    const DriftCase& c = GetParam();
    engine::GameObject* go = runtime->CreateObject("Deco");
    go->transform().SetEulerAngles({0, 90, 0});
    auto* m = go->AddComponent<game::MoveAndRotate>();
    m->move = {0, 0, 2};
    m->rotate = {90, 0, 0};
    m->space = c.space;
    m->isMove = c.isMove;
    m->isRotate = c.isRotate;
    Frames(60);
    const Vec3 p = go->transform().Position();
    const Vec3 f = go->transform().Forward();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p[i], c.position[i], 0.05f) << c.name;
        EXPECT_NEAR(f[i], c.forward[i], 0.05f) << c.name;
    }
}

// The two cases with one part off use Self space, so they must match the SelfSpace row in the part
// still running and keep the starting value in the other.
INSTANTIATE_TEST_SUITE_P(Cases, Drift,
                         ::testing::Values(
                             // Pitching about its own x: its forward (world +x) tips down.
                             DriftCase{"SelfSpace", engine::Space::Self, true, true, {0, 0, 2}, {0, -1, 0}},
                             // About the world's x: its forward (world +x) lies on that axis and stays.
                             DriftCase{"WorldSpace", engine::Space::World, true, true, {0, 0, 2}, {1, 0, 0}},
                             DriftCase{"MoveOff", engine::Space::Self, false, true, {0, 0, 0}, {0, -1, 0}},
                             DriftCase{"RotateOff", engine::Space::Self, true, false, {0, 0, 2}, {1, 0, 0}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SmallComponentsTest, PlayerSoundControlAppliesTheSettingsOnStart) {
    auto store = engine::PrefStore::OpenInMemory();
    // Prefs gets a plain pointer while the local variable keeps ownership, so the store has to be
    // taken out again before this test returns.
    engine::Prefs::SetStore(store.get());
    std::vector<bool> haptics;
    game::PlayerSoundControl::setHapticsEnabled = [&](bool on) { haptics.push_back(on); };

    struct Case {
        bool muted, vibrate;
        float volume;
    };
    for (const Case& c : {Case{true, false, 0}, Case{false, true, 1}}) {
        game::SampleSound2D::SetIsSoundEffectMute(c.muted);
        game::QZApplication::ChangeTapticImpact(c.vibrate);
        // A new player for each case, because the settings are applied on start. The first one
        // stays in the scene through the second case.
        runtime->CreateObject("Player")->AddComponent<game::PlayerSoundControl>();
        Frames(1);
        EXPECT_FLOAT_EQ(engine::AudioSystem::ListenerVolume(), c.volume) << "muted " << c.muted;
    }
    // Exactly two entries: each player reported its setting once, and the first did not report
    // again in the second frame.
    EXPECT_EQ(haptics, (std::vector<bool>{false, true}));

    // The hook is static and captures the local list by reference, so it must be cleared before
    // the list goes. The sound and haptics settings are put back while the store is still set.
    game::PlayerSoundControl::setHapticsEnabled = nullptr;
    game::SampleSound2D::SetIsSoundEffectMute(false);
    game::QZApplication::ChangeTapticImpact(true);
    engine::AudioSystem::SetListenerVolume(1);
    engine::Prefs::SetStore(nullptr);
}

TEST_F(SmallComponentsTest, TriggerCounterCountsTaggedBodiesPassingThrough) {
    // Without gravity the balls fly level and keep their speed, which makes their positions easy
    // to work out.
    engine::PhysicsSystem::ForCurrentRuntime()->SetGravity({0, 0, 0});
    engine::GameObject* gate = runtime->CreateObject("Gate");
    auto* box = gate->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    auto* counter = gate->AddComponent<game::TriggerCounter>();
    counter->tagFilter = "Player";

    // Each ball starts at z = -5 with 5 units a second, and the gate spans z from -1 to 1. With
    // radius 0.3 a ball touches the gate from z = -1.3 to 1.3, so it enters after about 0.74
    // seconds and leaves after about 1.26.
    auto makeBall = [&](const char* name, const char* tag, float x) {
        engine::GameObject* ball = runtime->CreateObject(name);
        ball->SetTag(tag);
        ball->transform().SetPosition({x, 0, -5});
        ball->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        ball->AddComponent<engine::Rigidbody>()->SetVelocity({0, 0, 5});
    };
    makeBall("Player", "Player", 0);
    // At x = 0.8 this ball also crosses the gate, which reaches to x = 1, so only its tag keeps it
    // out of the count. The gap of 0.2 between the two balls keeps them from touching.
    makeBall("Other", "Untagged", 0.8f);
    // After one second the balls are at z = 0, inside the gate: entered but not yet out. The next
    // 60 frames take them to z = 5, well past it.
    Frames(60);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 0);
    Frames(60);
    EXPECT_EQ(counter->exits, 1);
}

}  // namespace
