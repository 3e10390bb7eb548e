// Singleton<T>: found in the scene or made on first use, kept across scene changes, gone for good once
// destroyed, fresh in a new run.

#include "game/core/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/support/RuntimeFixture.h"

namespace {

class CounterManager : public game::Singleton<CounterManager> {
  public:
    int value = 0;
};

class OtherManager : public game::Singleton<OtherManager> {};

// Asks for its own instance while it is being made (a listener it connects in Awake might do the same).
class SelfAskingManager : public game::Singleton<SelfAskingManager> {
  public:
    SelfAskingManager* seenInAwake = nullptr;
    void Awake() override { seenInAwake = Instance(); }
};

using SingletonTest = testsupport::RuntimeFixture;

TEST_F(SingletonTest, MadeOnFirstUseOnAnObjectOfItsOwnThatSurvivesSceneChanges) {
    CounterManager* first = CounterManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().Name().rfind("(singleton) ", 0), 0u);
    EXPECT_EQ(first->gameObject().GetScene(), &runtime->PersistentScene());
    EXPECT_EQ(CounterManager::Instance(), first);
    EXPECT_NE(static_cast<void*>(OtherManager::Instance()), static_cast<void*>(first));
}

TEST_F(SingletonTest, AManagerPlacedInTheSceneIsFoundAndStaysInItsScene) {
    engine::GameObject* go = runtime->CreateObject("Managers");
    CounterManager* placed = go->AddComponent<CounterManager>();
    EXPECT_EQ(CounterManager::Instance(), placed);
    EXPECT_EQ(placed->gameObject().GetScene(), scene);
}

TEST_F(SingletonTest, OnceDestroyedInstanceIsNoneForTheRestOfTheRun) {
    CounterManager* first = CounterManager::Instance();
    EXPECT_FALSE(CounterManager::IsApplicationQuitting());
    runtime->Destroy(&first->gameObject());
    Frames(1);
    EXPECT_EQ(CounterManager::Instance(), nullptr);
    EXPECT_TRUE(CounterManager::IsApplicationQuitting());
    // Other managers are not affected.
    EXPECT_NE(OtherManager::Instance(), nullptr);
}

TEST_F(SingletonTest, ANewRunStartsWithoutManagers) {
    CounterManager::Instance()->value = 5;
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    CounterManager* again = CounterManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->value, 0);
}

TEST(SingletonNoRuntime, InstanceIsNone) {
    EXPECT_EQ(CounterManager::Instance(), nullptr);
}

}  // namespace

namespace {

TEST_F(SingletonTest, AwakeMayAskForItsOwnInstance) {
    SelfAskingManager* m = SelfAskingManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->seenInAwake, m);
    EXPECT_EQ(SelfAskingManager::Instance(), m);
}

}  // namespace
