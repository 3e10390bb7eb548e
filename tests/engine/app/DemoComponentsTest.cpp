// The demo components: movement in either space, and the blinker's scheduled calls owned by the component.

#include "engine/app/DemoComponents.h"

#include <gtest/gtest.h>

#include "engine/app/EngineRegistration.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Vec3;

class DemoComponentsTest : public testsupport::RuntimeFixture {
  protected:
    // The base SetUp runs first, and the engine types are registered before a test adds a demo
    // component.
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::RegisterEngineTypes();
    }
};

TEST_F(DemoComponentsTest, MoverMovesAlongTheAxesOfItsSpace) {
    struct Case {
        engine::Space space;
        Vec3 expected;
    };
    // Turned 90 degrees about y, the object's own forward (+z) is the world's +x.
    const Case cases[] = {{engine::Space::World, {0, 0, 3}}, {engine::Space::Self, {3, 0, 0}}};
    for (const Case& c : cases) {
        engine::GameObject* go = runtime->CreateObject("Moving");
        go->transform().SetEulerAngles({0, 90, 0});
        auto* mover = go->AddComponent<engine::Mover>();
        mover->velocity = {0, 0, 1};
        mover->speed = 1.5f;
        mover->space = c.space;
        // 120 frames of 1/60 s make 2 s, so a unit velocity at speed 1.5 covers 3 units.
        Frames(120);
        const Vec3 p = go->transform().Position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3);
        // Removed at once, so the next case steps a runtime without this object still moving in
        // it.
        runtime->DestroyImmediate(go);
    }
}

TEST_F(DemoComponentsTest, BlinkerTogglesItsTargetOnlyWhileEnabled) {
    engine::GameObject* lamp = runtime->CreateObject("Lamp");
    engine::GameObject* bulb = runtime->CreateObject("Bulb", lamp);
    auto* blinker = lamp->AddComponent<engine::Blinker>();
    blinker->target = bulb;
    blinker->interval = 0.25f;
    blinker->SetEnabled(false);
    blinker->SetEnabled(true);  // OnEnable again: the interval set above is in use
    // One interval of 0.25 s has passed and the second, at 0.5 s, has not. The single toggle
    // switches the bulb from active to inactive.
    Frames(20);                 // 0.33 s
    EXPECT_EQ(blinker->toggles, 1);
    EXPECT_FALSE(bulb->ActiveSelf());
    blinker->SetEnabled(false);
    // A full second would hold about four calls if disabling had left them scheduled.
    Frames(60);
    EXPECT_EQ(blinker->toggles, 1) << "no calls while disabled";
    blinker->SetEnabled(true);
    // Just past one interval since the enable: one more call, which switches the bulb back on.
    Frames(16);  // 0.27 s
    EXPECT_EQ(blinker->toggles, 2);
    EXPECT_TRUE(bulb->ActiveSelf());
}

TEST_F(DemoComponentsTest, BlinkerCallsDieWithItAndAMissingTargetIsLoggedOnce) {
    engine::GameObject* lamp = runtime->CreateObject("Lamp");
    auto* blinker = lamp->AddComponent<engine::Blinker>();  // enabled at once: blinks every second
    // 2.5 s covers two due calls, so a warning for each call would be counted twice below.
    Frames(150);
    EXPECT_EQ(blinker->toggles, 0);
    size_t warnings = 0;
    // The comparison adds 1 for a matching line and 0 for others, which leaves unrelated log lines
    // out of the count.
    for (const auto& line : engine::Log::Captured())
        warnings += line.text == "Blinker on 'Lamp' has no target";
    EXPECT_EQ(warnings, 1u);
    const size_t pending = runtime->scheduler().PendingCount();
    // The count taken before is compared with one taken after a frame, so other pending calls
    // don't matter. Exactly one call must go with the component.
    runtime->Destroy(blinker);
    Frames(1);
    EXPECT_EQ(runtime->scheduler().PendingCount(), pending - 1);
}

}  // namespace
