// Scene loading single and additive, asynchronous over frames, and objects that survive scene changes.

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::LoadMode;

// Loads, adds and unloads scenes on a runtime whose scenes are built by a callback, and checks
// when an operation finishes and which objects remain. A request returns an operation that
// advances with the frames, so tests step frames and then read isDone and failed; LoadSceneNow has
// its result on return. The static counters in Marker and Woken add up calls across objects and
// have to be zeroed before use.
struct Marker : engine::Component {
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SceneTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        Marker::destroyed = 0;
        // A scene "X" holds one root object "XRoot" with a Marker; unknown names fail.
        runtime->SetSceneSource([](engine::Runtime& rt, engine::Scene& scene, const std::string& name) {
            // Returning false is how the source reports a failed load; nothing has been created in
            // the scene by then.
            if (name == "Missing") return false;
            auto root = rt.CreateDetached(name + "Root");
            root->AddComponent<Marker>();
            // The move hands the finished root over to the runtime and the scene, so root must not
            // be used after it.
            rt.Adopt(std::move(root), &scene);
            return true;
        });
    }
};

TEST_F(SceneTest, SingleLoadReplacesScenesButNotPersistentObjects) {
    engine::GameObject* keep = runtime->CreateObject("Keep");
    keep->AddComponent<Marker>();
    runtime->DontDestroyOnLoad(keep);
    runtime->CreateObject("Lost")->AddComponent<Marker>();

    auto op = runtime->LoadScene("A");
    EXPECT_FALSE(op->isDone) << "loads happen at the start of the next frame";
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    // Three markers exist in this test, but only Lost's was destroyed: Keep sits in the persistent
    // scene and ARoot has just been loaded.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_EQ(runtime->ActiveScene()->Name(), "A");
    EXPECT_NE(runtime->Find("ARoot"), nullptr);
    EXPECT_NE(runtime->Find("Keep"), nullptr);
    EXPECT_EQ(runtime->Find("Lost"), nullptr);
}

TEST_F(SceneTest, AdditiveKeepsTheActiveScene) {
    // Finished on return, so A is already the active scene when B is requested.
    runtime->LoadSceneNow("A");
    runtime->LoadScene("B", LoadMode::Additive);
    Frames(1);
    EXPECT_EQ(runtime->ActiveScene()->Name(), "A");
    EXPECT_NE(runtime->Find("BRoot"), nullptr);
    EXPECT_EQ(runtime->Scenes().size(), 3u);  // A, B and the persistent scene
    // Like a load, the unload is carried out by the next frame and reported through its operation.
    auto op = runtime->UnloadSceneAsync("B");
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(runtime->Find("BRoot"), nullptr);
}

TEST_F(SceneTest, AsyncLoadTakesAFrameToReadAndOneToWake) {
    auto op = runtime->LoadSceneAsync("A");
    int completed = 0;
    // The connection has to stay in scope: destroying it disconnects the listener, and completed
    // would remain 0.
    engine::Connection c = op->completed.Connect([&] { ++completed; });
    Frames(1);
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.0f);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(completed, 1);
    EXPECT_NE(runtime->Find("ARoot"), nullptr);
}

TEST_F(SceneTest, MissingSceneFailsAndKeepsTheCurrentOne) {
    runtime->LoadSceneNow("A");
    auto op = runtime->LoadSceneAsync("Missing", LoadMode::Additive);
    Frames(2);
    // A failed load counts as done too, so code that waits for isDone does not hang, but it must
    // check failed before using the scene.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_TRUE(engine::Log::Contains("Missing"));
    EXPECT_EQ(runtime->ActiveScene()->Name(), "A");
}

TEST_F(SceneTest, LoadsRunInRequestOrder) {
    std::vector<std::string> loaded;
    engine::Connection c =
        runtime->sceneLoaded.Connect([&](engine::Scene& s, LoadMode) { loaded.push_back(s.Name()); });
    auto first = runtime->LoadSceneAsync("Blank");
    auto second = runtime->LoadSceneAsync("Game");
    // Two asynchronous loads at two frames each. The second was requested while the first was
    // still waiting, and it neither overtakes nor cancels it.
    Frames(4);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Blank", "Game"}));
    EXPECT_EQ(runtime->ActiveScene()->Name(), "Game");
    // Blank did load, as the list shows, and was then replaced by Game, since a load without a
    // mode is not additive.
    EXPECT_EQ(runtime->Find("BlankRoot"), nullptr);
}

}  // namespace

namespace {

// Takes its object out of the scene from within Awake, while the load is still waking that scene's
// roots.
struct Persist : engine::Component {
    void Awake() override { engine::Runtime::Current()->DontDestroyOnLoad(&gameObject()); }
};
struct Woken : engine::Component {
    static inline int count = 0;
    void Awake() override { ++count; }
};

TEST(SceneLoadTest, ARootThatMovesItselfAwayDoesNotKeepTheNextFromWaking) {
    engine::Runtime rt;
    Woken::count = 0;
    rt.SetSceneSource([](engine::Runtime& r, engine::Scene& scene, const std::string&) {
        // App comes first so that its departure shifts the others. A loop by index over the live
        // list of roots would then find Third at index 1, skip Second and count 2 instead of 3.
        for (const char* name : {"App", "Second", "Third"}) {
            auto root = r.CreateDetached(name);
            // Added before Woken, so the object has already changed scenes when its second
            // component is due to wake; that one must be counted too.
            if (std::string(name) == "App") root->AddComponent<Persist>();
            root->AddComponent<Woken>();
            r.Adopt(std::move(root), &scene);
        }
        return true;
    });
    ASSERT_NE(rt.LoadSceneNow("Boot"), nullptr);
    EXPECT_EQ(Woken::count, 3);
    EXPECT_EQ(rt.FindByPath("DontDestroyOnLoad/App")->Name(), "App");
}

}  // namespace
