/*
 * Checks the boosts that BuffManager switches on and off, each a flag paired with a change event.
 * One table of member pointers drives the same sequence through all three boosts, while a listener
 * compares the announced value with the flag at that moment. A second test replaces the runtime to
 * show that the flags do not carry over into the next run.
 */
#include "game/core/BuffManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/RuntimeFixture.h"

namespace {

using game::BuffManager;

class BuffManagerTest : public testsupport::RuntimeFixture {};

TEST_F(BuffManagerTest, EverySwitchSetsItsFlagBeforeAnnouncingIt) {
    struct Case {
        const char* what;
        void (BuffManager::*on)();
        void (BuffManager::*off)();
        bool BuffManager::*flag;
        game::ED_Void_B BuffManager::*event;
    };
    const Case cases[] = {
        {"working boost", &BuffManager::SetWorkBoost, &BuffManager::WorkingBoostEnd,
         &BuffManager::IsWorkBoost, &BuffManager::OnBoostBuffChange},
        {"rain", &BuffManager::SetRainingBuffOn, &BuffManager::SetRainingBuffOff, &BuffManager::IsRainBuff,
         &BuffManager::OnRainBuffChange},
        {"racing boost", &BuffManager::SetRacingBoostOn, &BuffManager::SetRacingBoostOff,
         &BuffManager::IsRacingBoost, &BuffManager::OnRacingBoostChange},
    };
    BuffManager* buffs = BuffManager::Instance();
    ASSERT_NE(buffs, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both vectors are declared before the listener that captures them by reference, so they
        // outlive it.
        std::vector<bool> raised;
        std::vector<bool> seen;
        engine::Connection listener = (buffs->*c.event).Connect([&](bool on) {
            raised.push_back(on);
            // The flag is read inside the callback; reading it after the call could not tell
            // whether it was set before or after the event was raised.
            seen.push_back(buffs->*c.flag);
        });

        (buffs->*c.on)();
        EXPECT_TRUE(buffs->*c.flag);
        (buffs->*c.on)();  // a second grant while one runs only announces again
        (buffs->*c.off)();
        EXPECT_FALSE(buffs->*c.flag);
        EXPECT_EQ(raised, (std::vector<bool>{true, true, false}));
        EXPECT_EQ(seen, raised);
    }
    // Each boost is independent of the others.
    buffs->SetWorkBoost();
    EXPECT_FALSE(buffs->IsRainBuff);
    EXPECT_FALSE(buffs->IsRacingBoost);
}

TEST_F(BuffManagerTest, ANewRunStartsWithEveryBoostOff) {
    BuffManager* buffs = BuffManager::Instance();
    buffs->SetWorkBoost();
    buffs->SetRainingBuffOn();
    buffs->SetRacingBoostOn();

    // The old runtime is destroyed before the next one is made, and the manager is then fetched
    // through Instance again instead of reusing the pointer from the ended run.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    scene = runtime->CreateScene("Next");
    runtime->SetActiveScene(scene);
    BuffManager* next = BuffManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsWorkBoost);
    EXPECT_FALSE(next->IsRainBuff);
    EXPECT_FALSE(next->IsRacingBoost);
}

}  // namespace
