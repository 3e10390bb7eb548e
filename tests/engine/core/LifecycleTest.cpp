// Lifecycle order: a component that appends its callbacks to a shared journal, driven by a table of
// scenarios.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/System.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Component;
using engine::GameObject;

// Drives a real runtime through creation, activation, frames and destruction and checks the exact
// sequence of lifecycle calls. Recorder and PhaseSystem append strings to one shared journal, and
// most checks compare that whole journal with an expected list, so an extra, lost or misplaced
// call fails. Because the journal is global, it has to be emptied between phases: SetUp, Take and
// the direct clears inside the scenarios do that. The scenario table runs each row on a runtime of
// its own instead of the fixture's.
std::vector<std::string> g_journal;

class Recorder : public Component {
  public:
    // Read at the moment of each call, so an entry shows the tag the component had then, not the
    // one it ends up with.
    std::string tag = "R";
    void Awake() override { g_journal.push_back(tag + ".Awake"); }
    void OnEnable() override { g_journal.push_back(tag + ".OnEnable"); }
    void Start() override { g_journal.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_journal.push_back(tag + ".FixedUpdate"); }
    void Update() override { g_journal.push_back(tag + ".Update"); }
    void LateUpdate() override { g_journal.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_journal.push_back(tag + ".OnDestroy"); }
};

// The tag can only be set once AddComponent has returned. On an active object Awake and OnEnable
// are already journaled as "R" by then; on an inactive one they wait for activation and carry the
// given tag. Scenarios that expect "X.Awake" therefore deactivate the object first.
Recorder* AddRecorder(GameObject* go, const std::string& tag) {
    auto* r = go->AddComponent<Recorder>();
    r->tag = tag;
    return r;
}

class LifecycleTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The journal outlives a test, so without this the entries of an earlier test would lead
        // the next one's list.
        g_journal.clear();
    }
    // Copies the journal out and empties it, so that each comparison covers only what happened
    // since the previous call.
    std::vector<std::string> Take() {
        auto out = g_journal;
        g_journal.clear();
        return out;
    }
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, FrameOrderForOneComponent) {
    GameObject* go = runtime->CreateObject("A");
    // Awake and OnEnable run inside AddComponent, before AddRecorder sets the tag, so they say "R".
    AddRecorder(go, "A");
    EXPECT_EQ(Take(), (Journal{"R.Awake", "R.OnEnable"}));
    // 1/50 s frames: exactly one fixed step per frame.
    runtime->Step(0.02);
    // Start is still owed from creation and is paid once, ahead of the first fixed step. The
    // second frame below has the same calls without it.
    EXPECT_EQ(Take(), (Journal{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    runtime->Step(0.02);
    EXPECT_EQ(Take(), (Journal{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    runtime->Destroy(go);
    EXPECT_TRUE(Take().empty()) << "Destroy takes effect at the end of the frame";
    runtime->Step(0.02);
    // A dying component gets no further frame calls; destruction runs at the end of the frame.
    EXPECT_EQ(Take(), (Journal{"A.OnDisable", "A.OnDestroy"}));
}

// Journals the frame phases a system takes part in.
class PhaseSystem : public engine::System {
  public:
    void ProcessInput() override { g_journal.push_back("System.ProcessInput"); }
    void FixedStep(float /*dt*/) override { g_journal.push_back("System.FixedStep"); }
    void Animate(float /*dt*/, float /*unscaledDt*/) override { g_journal.push_back("System.Animate"); }
    void Render() override { g_journal.push_back("System.Render"); }
    void EndFrame() override { g_journal.push_back("System.EndFrame"); }
};

// The whole frame as Runtime.h writes it down: Start, input, the fixed step, Update, delayed calls, the
// systems' animation (tweens), LateUpdate, rendering, end-of-frame destruction, the store's commit.
TEST_F(LifecycleTest, FrameOrderWithTheSystems) {
    runtime->AddSystem<PhaseSystem>();
    AddRecorder(runtime->CreateObject("A"), "A");
    // B is marked for destruction before its first frame, so it gets no Start or Update. It did
    // wake and was enabled, however, so it still gets OnDisable and OnDestroy, between rendering
    // and EndFrame.
    GameObject* doomed = runtime->CreateObject("B");
    AddRecorder(doomed, "B");
    // Drops the Awake and OnEnable entries of both recorders, which leaves the expected list to
    // the frame alone.
    Take();
    runtime->Destroy(doomed);
    // Queued before the step, so the next frame is the very one that Step runs; the call lands
    // after Update and before the systems animate.
    runtime->scheduler().NextFrame(nullptr, [] { g_journal.push_back("delayed call"); });
    runtime->Step(0.02);  // one fixed step
    EXPECT_EQ(Take(), (Journal{"A.Start", "System.ProcessInput", "A.FixedUpdate", "System.FixedStep",
                               "A.Update", "delayed call", "System.Animate", "A.LateUpdate", "System.Render",
                               "B.OnDisable", "B.OnDestroy", "System.EndFrame"}));
}

// One row of the table. The name labels a failure, and run both acts on a fresh runtime and states
// the expected journal, which the loop compares after run returns.
struct Scenario {
    const char* name;
    std::function<void(engine::Runtime&, Journal&)> run;  // fills the expected journal as it goes
};

TEST_F(LifecycleTest, Scenarios) {
    const std::vector<Scenario> scenarios = {
        {"created inactive: no Awake until activated",
         [](engine::Runtime& rt, Journal& expect) {
             GameObject* go = rt.CreateObject("P");
             // Being inactive before the component arrives is what holds Awake back; the check two
             // lines on shows that nothing was called yet.
             go->SetActive(false);
             AddRecorder(go, "X");
             EXPECT_EQ(g_journal, Journal{});
             go->SetActive(true);
             expect = {"X.Awake", "X.OnEnable"};
         }},
        {"disabled component: Awake but no OnEnable, no Start",
         [](engine::Runtime& rt, Journal& expect) {
             GameObject* go = rt.CreateObject("P");
             go->SetActive(false);
             Recorder* r = AddRecorder(go, "X");
             // Awake depends on the object becoming active, while OnEnable and the frame calls
             // also need the component to be enabled. Disabling it before activation separates the
             // two.
             r->SetEnabled(false);
             go->SetActive(true);
             rt.Step(0.02);
             expect = {"X.Awake"};
         }},
        {"enable later: OnEnable then Start next frame",
         [](engine::Runtime& rt, Journal& expect) {
             GameObject* go = rt.CreateObject("P");
             go->SetActive(false);
             Recorder* r = AddRecorder(go, "X");
             r->SetEnabled(false);
             go->SetActive(true);
             rt.Step(0.02);
             // The journal is not cleared here, so Awake from the activation leads the list, and
             // the frame stepped while the component was disabled adds nothing to it.
             r->SetEnabled(true);
             rt.Step(0.02);
             expect = {"X.Awake", "X.OnEnable", "X.Start", "X.FixedUpdate", "X.Update", "X.LateUpdate"};
         }},
        {"parent before child on activation, each Awake then OnEnable",
         [](engine::Runtime& rt, Journal& expect) {
             GameObject* parent = rt.CreateObject("P");
             parent->SetActive(false);
             // The child's own flag stays on, but under an inactive parent it is not active, so
             // its recorder waits for the parent's activation too.
             GameObject* child = rt.CreateObject("C", parent);
             AddRecorder(parent, "P1");
             AddRecorder(parent, "P2");
             AddRecorder(child, "C1");
             g_journal.clear();
             parent->SetActive(true);
             // Each component finishes Awake and OnEnable before the next one begins: the parent's
             // in the order they were added, then the child's. It is not a pass of all Awakes
             // followed by a pass of all OnEnables.
             expect = {"P1.Awake", "P1.OnEnable", "P2.Awake", "P2.OnEnable", "C1.Awake", "C1.OnEnable"};
         }},
        {"deactivate parent disables children; inactive child stays silent",
         [](engine::Runtime& rt, Journal& expect) {
             GameObject* parent = rt.CreateObject("P");
             GameObject* a = rt.CreateObject("A", parent);
             GameObject* b = rt.CreateObject("B", parent);
             AddRecorder(a, "A");
             AddRecorder(b, "B");
             // B's own OnDisable falls before the clear. When the parent goes inactive B is off
             // already and is not told a second time.
             b->SetActive(false);
             g_journal.clear();
             parent->SetActive(false);
             // Two states are kept apart: the object's own flag, which the parent does not touch,
             // and the effective one, which also needs the ancestors to be active.
             EXPECT_FALSE(a->ActiveInHierarchy());
             EXPECT_TRUE(a->ActiveSelf());
             expect = {"A.OnDisable"};
         }},
        {"Start only once across disable and enable",
         [](engine::Runtime& rt, Journal& expect) {
             GameObject* go = rt.CreateObject("P");
             Recorder* r = AddRecorder(go, "X");
             rt.Step(0.02);
             r->SetEnabled(false);
             r->SetEnabled(true);
             // Clears away whatever the two toggles journaled, so the list shows just that the
             // next frame brings no second Start.
             g_journal.clear();
             rt.Step(0.02);
             expect = {"X.FixedUpdate", "X.Update", "X.LateUpdate"};
         }},
        {"DestroyImmediate: OnDisable then OnDestroy, parent first",
         [](engine::Runtime& rt, Journal& expect) {
             GameObject* parent = rt.CreateObject("P");
             GameObject* child = rt.CreateObject("C", parent);
             AddRecorder(parent, "P");
             AddRecorder(child, "C");
             g_journal.clear();
             rt.DestroyImmediate(parent);
             // Two passes over the tree: everything is disabled before anything is destroyed, with
             // the parent first in both. No frame is needed.
             expect = {"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"};
         }},
        {"destroying an object that never woke calls nothing",
         [](engine::Runtime& rt, Journal& expect) {
             GameObject* go = rt.CreateObject("P");
             go->SetActive(false);
             AddRecorder(go, "X");
             // OnDisable and OnDestroy answer an earlier OnEnable and Awake; this object had
             // neither.
             rt.DestroyImmediate(go);
             expect = {};
         }},
        {"no FixedUpdate in a frame shorter than the fixed step",
         [](engine::Runtime& rt, Journal& expect) {
             GameObject* go = rt.CreateObject("P");
             AddRecorder(go, "X");
             g_journal.clear();
             // 0.01 s is half of the 0.02 s fixed step, so no fixed step is due yet. Start does
             // not wait for one.
             rt.Step(0.01);
             expect = {"X.Start", "X.Update", "X.LateUpdate"};
         }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // A new runtime per row keeps objects and left-over frame time of one scenario out of the
        // next.
        auto rt = std::make_unique<engine::Runtime>();
        rt->SetActiveScene(rt->CreateScene("S"));
        g_journal.clear();
        Journal expect;
        s.run(*rt, expect);
        // Compared while the runtime still lives, because whatever its teardown journals is not
        // part of the scenario. The clear at the top of the next round drops such entries.
        EXPECT_EQ(g_journal, expect);
        rt.reset();
    }
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            // Update runs in the second frame as well; without the flag it would spawn another
            // recorder and add Awake and OnEnable entries there.
            if (spawned) return;
            spawned = true;
            AddRecorder(&gameObject(), "New");
        }
    };
    GameObject* go = runtime->CreateObject("S");
    go->AddComponent<Spawner>();
    // Two frames of 0.005 s make 0.01 s, less than one fixed step, so no FixedUpdate appears in
    // either list.
    runtime->Step(0.005);
    // The new component wakes inside the Update that adds it, but takes no part in the rest of
    // that frame, not even in LateUpdate.
    EXPECT_EQ(Take(), (Journal{"R.Awake", "R.OnEnable"}));
    runtime->Step(0.005);
    EXPECT_EQ(Take(), (Journal{"New.Start", "New.Update", "New.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    GameObject* go = runtime->CreateObject("A");
    AddRecorder(go, "A");
    runtime->Step(0.01);
    Take();
    int fixed = 0;
    for (int i = 0; i < 100; ++i)
        runtime->Step(0.03);  // 3 s of game time
    for (const auto& e : g_journal)
        fixed += e == "A.FixedUpdate";
    // 100 frames of 0.03 s are 3 s, and 3 / 0.02 gives 150 steps. A frame is worth one and a half
    // steps, so the remainder has to carry over: dropping it would give about 100. The tolerance
    // of 1 allows for the earlier 0.01 s and for rounding.
    EXPECT_NEAR(fixed, 150, 1);
    g_journal.clear();
    runtime->clock().SetTimeScale(0);
    runtime->Step(0.5);
    // Other calls may still be journaled while game time stands still, so the loop looks for this
    // one entry instead of expecting an empty journal.
    for (const auto& e : g_journal)
        EXPECT_NE(e, "A.FixedUpdate") << "no fixed steps at time scale 0";
}

}  // namespace
