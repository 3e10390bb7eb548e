// The object pool: which waiting object is handed out by path and by template, shared pools for paths with
// the same last segment, delayed recycling, and objects destroyed while they wait.

#include "game/core/PoolManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "game/core/TansyUtils.h"
#include "tests/game/platform/PlatformFixture.h"
#include "tests/support/RuntimeFixture.h"

namespace {

// Writes three prefabs to a scratch folder, each with its own layer, so Layer() tells which
// template a copy came from even where two share the name "Item".
class PoolManagerTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        // The content root is shared static state, so the old one is kept for TearDown. The cache
        // is emptied after the switch so that no template loaded under the earlier root is served.
        oldRoot_ = engine::Resources::ContentRoot();
        WritePrefab("Pool/A/Item", "Item", 1);
        WritePrefab("Pool/B/Item", "Item", 2);
        WritePrefab("Pool/Crate", "Crate", 3);
        engine::Resources::SetContentRoot(content_.str());
        engine::Resources::ClearCache();
        RuntimeFixture::SetUp();
        pool = game::PoolManager::Instance();
    }
    // The templates from the scratch folder leave the cache before the old root returns, so a
    // later test cannot receive them.
    void TearDown() override {
        RuntimeFixture::TearDown();
        engine::Resources::ClearCache();
        engine::Resources::SetContentRoot(oldRoot_);
    }
    // "Pool/A/Item" becomes Pool/A/Item.prefab.json holding {"name": "Item", "layer": 1}. The
    // folders are made first because a file stream does not create them, and the temporary stream
    // closes at the end of its statement, so the file is complete before it is loaded. The name is
    // written without escaping and must not contain quotes.
    void WritePrefab(const std::string& path, const std::string& name, int layer) {
        const auto file = content_.path() / (path + ".prefab.json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << R"({"name": ")" << name << R"(", "layer": )" << layer << "}";
    }
    engine::GameObject* Recycled(engine::GameObject* go) {
        pool->RecycleObj(go);
        return go;
    }

    testsupport::ScratchDir content_;
    std::string oldRoot_;
    game::PoolManager* pool = nullptr;
};

// By path, an object is reused only when at least two wait. With only the first waiting, a new one
// is made; with first and second waiting, the first goes out and one stays behind.
TEST_F(PoolManagerTest, ByPathOneWaitingObjectStaysAndTwoHandOutTheOlder) {
    engine::GameObject* first = pool->CreatePool("Pool/Crate", nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Crate");
    EXPECT_EQ(first->Layer(), 3);
    Recycled(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->Parent(), &pool->gameObject());

    engine::GameObject* second = pool->CreatePool("Pool/Crate", nullptr);
    EXPECT_NE(second, first);  // one waiting object stays in the pool
    EXPECT_EQ(pool->WaitingCount("Crate"), 1u);

    Recycled(second);
    engine::GameObject* parent = runtime->CreateObject("Yard");
    engine::GameObject* reused = pool->CreatePool("Pool/Crate", parent);
    EXPECT_EQ(reused, first);  // the older of two
    EXPECT_TRUE(reused->ActiveSelf());
    EXPECT_EQ(reused->Parent(), parent);
    EXPECT_EQ(pool->WaitingCount("Crate"), 1u);
}

// By template there is no reserve: a single waiting object is handed out at once. The order is
// still oldest first, so after first and a are recycled in turn, first comes back.
TEST_F(PoolManagerTest, ByTemplateOneWaitingObjectIsEnough) {
    const engine::GameObject* original = engine::Resources::LoadPrefab("Pool/Crate");
    ASSERT_NE(original, nullptr);
    engine::GameObject* first = pool->CreatePool(original, nullptr);
    Recycled(first);
    EXPECT_EQ(pool->CreatePool(original, nullptr), first);

    // The pool is empty here because first is in use, so this makes a second object.
    engine::GameObject* a = pool->CreatePool(original, nullptr);
    Recycled(first);
    Recycled(a);
    EXPECT_EQ(pool->CreatePool(original, nullptr), first);
}

// The pool's key is the last path segment, so whichever path is used first decides the template
// for both. At the end a and b wait in one queue, which meets the two-object rule, and the B path
// hands out the object made through the A path.
TEST_F(PoolManagerTest, PathsWithTheSameLastSegmentShareOnePoolAndOneTemplate) {
    engine::GameObject* a = pool->CreatePool("Pool/A/Item", nullptr);
    engine::GameObject* b = pool->CreatePool("Pool/B/Item", nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Layer(), 1);
    EXPECT_EQ(b->Layer(), 1);  // the template stored under "Item" by the first path
    Recycled(a);
    Recycled(b);
    EXPECT_EQ(pool->CreatePool("Pool/B/Item", nullptr), a);
}

TEST_F(PoolManagerTest, AMissingTemplateIsLoggedAndGivesNone) {
    EXPECT_EQ(pool->CreatePool("Pool/Nothing", nullptr), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Pool/Nothing"));
    // The cast selects the overload that takes a template, so nullptr is not taken for a path.
    EXPECT_EQ(pool->CreatePool(static_cast<const engine::GameObject*>(nullptr), nullptr), nullptr);
}

TEST_F(PoolManagerTest, AnObjectDestroyedWhileWaitingIsNeverHandedOut) {
    engine::GameObject* a = pool->CreatePool("Pool/Crate", nullptr);
    engine::GameObject* b = pool->CreatePool("Pool/Crate", nullptr);
    Recycled(a);
    Recycled(b);
    runtime->Destroy(a);
    // Destruction takes effect when the frame ends, so one frame must pass before the count is
    // checked. Only b is left waiting then, and by path a lone object stays, so the next request
    // makes a new one.
    Frames(1);
    EXPECT_EQ(pool->WaitingCount("Crate"), 1u);
    engine::GameObject* fresh = pool->CreatePool("Pool/Crate", nullptr);
    EXPECT_NE(fresh, b);
    EXPECT_NE(fresh, nullptr);
}

// Queued twice, the same object would count as two waiting and could be handed to two callers at
// once.
TEST_F(PoolManagerTest, RecyclingTwiceQueuesOnce) {
    engine::GameObject* a = pool->CreatePool("Pool/Crate", nullptr);
    Recycled(a);
    Recycled(a);
    EXPECT_EQ(pool->WaitingCount("Crate"), 1u);
}

// The checks fall at 0.4, 0.7 and 1.2 s of game time against delays of 0.5 and 1.0 s, far enough
// from the limits that rounding in the summed steps does not matter. The ten paused steps must add
// nothing to b's wait.
TEST_F(PoolManagerTest, DelayedRecycleWaitsStrictlyLongerThanItsDelayInGameTime) {
    engine::GameObject* a = pool->CreatePool("Pool/Crate", nullptr);
    engine::GameObject* b = pool->CreatePool("Pool/Crate", nullptr);
    pool->RecyclePool(0.5f, a);
    pool->RecyclePool(1.0f, b);
    runtime->StepFrames(4, 0.1);  // 0.4 s
    EXPECT_TRUE(a->ActiveSelf());
    runtime->StepFrames(3, 0.1);  // 0.7 s
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(pool->PendingRecycleCount(), 1u);
    runtime->clock().SetTimeScale(0);
    runtime->StepFrames(10, 0.1);
    EXPECT_TRUE(b->ActiveSelf());  // game time stands still
    runtime->clock().SetTimeScale(1);
    runtime->StepFrames(5, 0.1);
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(pool->PendingRecycleCount(), 0u);
    EXPECT_EQ(pool->WaitingCount("Crate"), 2u);
}

// The 0.5 s that pass go beyond the 0.2 s delay, so the entry must leave the pending list without
// the destroyed object entering the pool.
TEST_F(PoolManagerTest, APendingObjectDestroyedBeforeItsTimeIsDropped) {
    engine::GameObject* a = pool->CreatePool("Pool/Crate", nullptr);
    pool->RecyclePool(0.2f, a);
    runtime->Destroy(a);
    runtime->StepFrames(5, 0.1);
    EXPECT_EQ(pool->PendingRecycleCount(), 0u);
    EXPECT_EQ(pool->WaitingCount("Crate"), 0u);
}

// The helpers' instantiation cache lives beside the pool: it must survive the resource cache being dropped.
TEST_F(PoolManagerTest, InstantiatingATemplateLoadsItAgainOnceItsCachedCopyIsGone) {
    engine::GameObject* first = game::TansyUtils::InstantiateTemplate("Pool/Crate");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Layer(), 3);
    // The file is still on disk, so the next call can load it afresh; a template pointer kept from
    // before would no longer be valid.
    engine::Resources::ClearCache();
    engine::GameObject* second = game::TansyUtils::InstantiateTemplate("Pool/Crate");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    engine::GameObject* parent = runtime->CreateObject("Parent");
    EXPECT_EQ(game::TansyUtils::InstantiateTemplate("Pool/Crate", parent)->Parent(), parent);
    EXPECT_EQ(game::TansyUtils::InstantiateTemplate("Pool/Nothing"), nullptr);
}

}  // namespace
