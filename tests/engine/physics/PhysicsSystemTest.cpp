// Trigger and collision callbacks of the physics step: a recording component writes "step
// Receiver.Event(Other)" lines to a journal, and tables of scenarios compare the journal step by step.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Vec3;
using Journal = std::vector<std::string>;

// Drives small scenes one physics step at a time and compares what the callbacks wrote with the
// exact lines expected, so both the set of calls and their order are tested. Recorders on
// different objects append to this one journal, which makes the order between receivers visible.
// Script changes a scene just before a step, and Take hands over the lines so far, so a later
// check covers only later steps. Table tests rebuild the runtime for each case, which starts the
// step count again. The last tests leave the journal alone and compare the static layout version
// and final poses.
Journal g_physicsJournal;

// Inside a callback this is the number of the step being reported, from 1 on; in FixedUpdate it is
// still that of the step before.
uint64_t CurrentStep() {
    return engine::PhysicsSystem::ForCurrentRuntime()->StepCount();
}

// Writes every physics callback it gets; a stand-in other (destroyed collider) is marked with '*'.
class Recorder : public engine::Component {
  public:
    // Optional hooks, empty unless a test sets them. They run inside the callback, which lets a
    // test destroy or deactivate things while the physics system is still calling receivers.
    std::function<void(Collider&)> onTriggerEnter;
    std::function<void(Collider&)> onTriggerExit;
    std::function<void(const Collision&)> onCollisionEnter;

    void OnTriggerEnter(Collider& other) override {
        // The line is written before the hook runs: the hook may destroy the other side, and the
        // journal should show the call that led to it.
        Write("Enter", Who(other));
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Write("Stay", Who(other)); }
    void OnTriggerExit(Collider& other) override {
        Write("Exit", Who(other));
        if (onTriggerExit) onTriggerExit(other);
    }
    void OnCollisionEnter(const Collision& c) override {
        Write("CollisionEnter", c.gameObject ? c.gameObject->Name() : "none");
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit(const Collision& c) override {
        Write("CollisionExit", c.gameObject ? c.gameObject->Name() : "none");
    }

  private:
    static std::string Who(Collider& other) { return other.Name() + (other.IsStandIn() ? "*" : ""); }
    void Write(const char* what, const std::string& other) {
        g_physicsJournal.push_back(std::to_string(CurrentStep()) + " " + Name() + "." + what + "(" + other +
                                   ")");
    }
};

// Runs `fn(k)` in the FixedUpdate that comes just before physics step k.
class Script : public engine::Component {
  public:
    std::function<void(uint64_t)> fn;
    void FixedUpdate() override {
        // The counter has not moved yet: before the first step it is 0 and fn gets 1, the number
        // the callbacks of that step will write.
        if (fn) fn(CurrentStep() + 1);
    }
};

class PhysicsSystemTest : public physicstest::PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The journal is a global that outlives the runtime, so lines left by an earlier test or
        // table case must go before the new scene runs.
        g_physicsJournal.clear();
    }
    // Swapping with an empty list returns the lines and leaves the journal empty, so the next Take
    // holds only what came after this one.
    Journal Take() {
        Journal out;
        out.swap(g_physicsJournal);
        return out;
    }
    // fn is called before each step for as long as the script's runtime runs, so whatever it
    // captures by reference must live through the last Steps call.
    Script* AddScript(std::function<void(uint64_t)> fn) {
        auto* s = runtime->CreateObject("Script")->AddComponent<Script>();
        s->fn = std::move(fn);
        return s;
    }
};

/* TRIGGERS */

// A 2 m trigger cube "Zone" at the origin, and a body "Body" whose sphere (r = 0.25) sits on its child
// "Hull", both recording. The body starts at x = -3 and moves 1 m per step along x: it overlaps the zone
// after steps 2, 3 and 4 (x = -1, 0, 1) and is out again after step 5. Something may happen before a given
// step.
struct TriggerScenario {
    const char* name;
    bool kinematic;  // moved by its transform in FixedUpdate; otherwise dynamic at 60 m/s
    // 0 means no action: steps count from 1, so it never matches and the null action beside it is
    // never called.
    uint64_t actionStep;
    std::function<void(engine::Runtime&, GameObject* zone, GameObject* body)> action;
    Journal expected;
};

// The zone's side comes first because it entered the world first. On the body's side the
// collider's own object, Hull, is called before the object with the Rigidbody. With r = 0.25 the
// sphere spans -1.25 to -0.75 after step 2, across the zone's face at -1, and 1.75 to 2.25 after
// step 5, clear of the face at 1.
const Journal kPassThrough = {
    "2 Zone.Enter(Hull)", "2 Hull.Enter(Zone)", "2 Body.Enter(Zone)",  //
    "3 Zone.Stay(Hull)",  "3 Hull.Stay(Zone)",  "3 Body.Stay(Zone)",   //
    "4 Zone.Stay(Hull)",  "4 Hull.Stay(Zone)",  "4 Body.Stay(Zone)",   //
    "5 Zone.Exit(Hull)",  "5 Hull.Exit(Zone)",  "5 Body.Exit(Zone)",
};
// The actions in the table come before step 3, so those cases share this opening and differ only
// in what follows it.
const Journal kEnteredOnly = {"2 Zone.Enter(Hull)", "2 Hull.Enter(Zone)", "2 Body.Enter(Zone)"};

// The head is taken by value, so appending to it leaves the shared constants unchanged.
Journal Then(Journal head, const Journal& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(PhysicsSystemTest, TriggerEnterStayExitOrderAndReceivers) {
    const std::vector<TriggerScenario> scenarios = {
        {"kinematic body moved by its transform", true, 0, nullptr, kPassThrough},
        {"dynamic body with a velocity", false, 0, nullptr, kPassThrough},
        {"body deactivated inside: only the zone hears the exit", true, 3,
         [](engine::Runtime&, GameObject*, GameObject* body) { body->SetActive(false); },
         Then(kEnteredOnly, {"3 Zone.Exit(Hull)"})},
        {"body destroyed inside: the dying side hears nothing, the exit names a stand-in", false, 3,
         [](engine::Runtime& rt, GameObject*, GameObject* body) { rt.Destroy(body); },
         Then(kEnteredOnly, {"3 Zone.Stay(Hull)", "4 Zone.Exit(Hull*)"})},
        {"body destroyed at once inside", true, 3,
         [](engine::Runtime& rt, GameObject*, GameObject* body) { rt.DestroyImmediate(body); },
         Then(kEnteredOnly, {"3 Zone.Exit(Hull*)"})},
        {"trigger disabled while overlapping: the body hears the exit", true, 3,
         [](engine::Runtime&, GameObject* zone, GameObject*) {
             zone->GetComponent<engine::BoxCollider>()->SetEnabled(false);
         },
         Then(kEnteredOnly, {"3 Hull.Exit(Zone)", "3 Body.Exit(Zone)"})},
        {"trigger disabled and enabled again before the step: exit, then a new enter", false, 3,
         [](engine::Runtime&, GameObject* zone, GameObject*) {
             // Off and on again between two steps still counts as leaving the world. A check of
             // the overlap at step 3 alone would see no change and give a plain Stay.
             zone->GetComponent<engine::BoxCollider>()->SetEnabled(false);
             zone->GetComponent<engine::BoxCollider>()->SetEnabled(true);
         },
         // The zone entered the world again after the body: now the body's side is called first.
         Then(kEnteredOnly,
              {"3 Hull.Exit(Zone)", "3 Body.Exit(Zone)", "3 Hull.Enter(Zone)", "3 Body.Enter(Zone)",
               "3 Zone.Enter(Hull)", "4 Hull.Stay(Zone)", "4 Body.Stay(Zone)", "4 Zone.Stay(Hull)",
               "5 Hull.Exit(Zone)", "5 Body.Exit(Zone)", "5 Zone.Exit(Hull)"})},
        {"rigidbody disabled inside: two static colliders never report, so the pair ends", true, 3,
         [](engine::Runtime&, GameObject*, GameObject* body) {
             // Without its Rigidbody the hull is a plain static collider. The exit therefore
             // reaches Zone and Hull, but no longer Body, which it had reached only through the
             // Rigidbody.
             body->GetComponent<engine::Rigidbody>()->SetEnabled(false);
         },
         Then(kEnteredOnly, {"3 Zone.Exit(Hull)", "3 Hull.Exit(Zone)"})},
    };
    for (const TriggerScenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        // The test framework has already called SetUp once and will call TearDown once more at the
        // end, so tearing down first keeps the calls in pairs and gives each case a new runtime.
        TearDown();
        SetUp();
        // Creation order matters here: the zone must enter the world before the hull, or the two
        // sides would be called the other way round and the expected lines would not match.
        GameObject* zone = Object("Zone", {0, 0, 0});
        Box(zone, {2, 2, 2}, true);
        zone->AddComponent<Recorder>();
        GameObject* body = Object("Body", {-3, 0, 0});
        engine::Rigidbody* rb = Body(body, sc.kinematic);
        body->AddComponent<Recorder>();
        // Object takes world positions, also for a child: Hull at -3 sits right on Body rather
        // than 3 m beyond it.
        GameObject* hull = Object("Hull", {-3, 0, 0}, body);
        Sphere(hull, 0.25f);
        hull->AddComponent<Recorder>();
        // 60 m/s over a step of 1/60 s is 1 m, the same path the kinematic body is given by the
        // script, so both kinds can share one expected journal.
        if (!sc.kinematic) rb->SetVelocity({60, 0, 0});
        engine::Runtime& rt = *runtime;
        // The script outlives the body in the cases that destroy it. The reference then yields
        // null and the script does nothing, where a plain pointer would dangle.
        const engine::Ref<GameObject> bodyRef(body);
        AddScript([&rt, &sc, zone, bodyRef](uint64_t step) {
            GameObject* b = bodyRef.GetAlive();
            if (b == nullptr) return;
            // The position is worked out from the step number: step 2 gives -3 + 2 = -1. It is set
            // before the action, so the action finds the body where this step will test it.
            if (sc.kinematic) b->transform().SetPosition({-3.0f + static_cast<float>(step), 0, 0});
            if (step == sc.actionStep) sc.action(rt, zone, b);
        });
        // The last expected line is at step 5; two more steps show that nothing is reported once
        // the pair has ended.
        Steps(7);
        EXPECT_EQ(Take(), sc.expected);
    }
}

TEST_F(PhysicsSystemTest, TriggerSeesEachColliderOfACompoundBody) {
    // A body with two child spheres 4 m apart; the zone covers only the right one.
    GameObject* zone = Object("Zone", {2, 0, 0});
    // The zone spans x from 1 to 3. Right at 2 is inside and Left at -2 is not; with the body
    // moved to 4 they stand at 6 and 2 and change places.
    Box(zone, {2, 2, 2}, true);
    zone->AddComponent<Recorder>();
    GameObject* body = Object("Truck", {0, 0, 0});
    Body(body, true);
    // The spheres have no recorder of their own; the body's object hears for both, and the other
    // side still names the single collider that touched.
    body->AddComponent<Recorder>();
    Sphere(Object("Left", {-2, 0, 0}, body), 0.5f);
    Sphere(Object("Right", {2, 0, 0}, body), 0.5f);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"1 Zone.Enter(Right)", "1 Truck.Enter(Zone)"}));
    // Move the body so that the left sphere is in instead: one exit, one enter.
    body->transform().SetPosition({4, 0, 0});
    Steps(1);
    // Pairs belong to colliders and not to bodies, so the truck leaves and enters in the same
    // step, and exits are delivered before enters.
    EXPECT_EQ(Take(), (Journal{"2 Zone.Exit(Right)", "2 Truck.Exit(Zone)", "2 Zone.Enter(Left)",
                               "2 Truck.Enter(Zone)"}));
}

TEST_F(PhysicsSystemTest, TriggerCarriedByADynamicBody) {
    // A truck (hull and a wider "Magnet" trigger on children) drives over a coin at 60 m/s: the magnet
    // follows the body's simulated pose and never reports the truck's own hull.
    GameObject* coin = Object("Coin", {0, 0, 0});
    Box(coin, {0.5f, 0.5f, 0.5f});
    coin->AddComponent<Recorder>();
    GameObject* truck = Object("Truck", {-5, 0, 0});
    engine::Rigidbody* rb = Body(truck);
    // Raised by 1 m, the hull spans y from 0.75 to 1.25 and passes over the coin, whose top is at
    // 0.25. It does reach into the magnet's 1.5 m sphere, so a magnet that noticed its own body
    // would show up in the journal.
    Box(Object("Hull", {-5, 1, 0}, truck), {1, 0.5f, 1});
    GameObject* magnet = Object("Magnet", {-5, 0, 0}, truck);
    Sphere(magnet, 1.5f, true);
    magnet->AddComponent<Recorder>();
    rb->SetVelocity({60, 0, 0});
    Steps(10);
    Journal j = Take();
    // Only the steps of entry and exit matter here, so the Stay lines of the steps between them
    // are dropped.
    std::erase_if(j, [](const std::string& line) { return line.find(".Stay(") != std::string::npos; });
    // The magnet reaches from x - 1.5 to x + 1.5, the coin from -0.25 to 0.25: in after step 4 (x = -1), out
    // after step 7 (x = 2).
    EXPECT_EQ(j, (Journal{"4 Coin.Enter(Magnet)", "4 Magnet.Enter(Coin)", "7 Coin.Exit(Magnet)",
                          "7 Magnet.Exit(Coin)"}));
    // Ten steps of 1 m from -5 end at 5; the child's transform must follow the simulated body
    // there.
    EXPECT_NEAR(magnet->transform().Position().x, 5.0f, 1e-4f);
}

TEST_F(PhysicsSystemTest, ASleepingBodyStaysInside) {
    GameObject* zone = Object("Zone", {0, 0, 0});
    Box(zone, {2, 2, 2}, true);
    zone->AddComponent<Recorder>();
    GameObject* ball = Object("Ball", {0, 0, 0});
    Sphere(ball, 0.25f);
    engine::Rigidbody* rb = Body(ball);
    // Five seconds without gravity or velocity, long enough for the ball to fall asleep well
    // before the end.
    Steps(300);
    EXPECT_TRUE(rb->IsSleeping());
    const Journal j = Take();
    // One line for each of the 300 steps: an Enter, then a Stay every time. Were the pair dropped
    // when the ball falls asleep, lines would be missing or an Exit would appear.
    ASSERT_EQ(j.size(), 300u);
    EXPECT_EQ(j.front(), "1 Zone.Enter(Ball)");
    EXPECT_EQ(j.back(), "300 Zone.Stay(Ball)");
}

TEST_F(PhysicsSystemTest, ExitsStillNameTheBodyOfACollider) {
    // A zone that counts trucks by the body's tag: a wheel that leaves with its truck must count on exit too,
    // whether the truck is deactivated or destroyed.
    struct Case {
        const char* name;
        std::function<void(engine::Runtime&, GameObject*)> leave;
        bool standIn;
    };
    const std::vector<Case> cases = {
        {"deactivated", [](engine::Runtime&, GameObject* t) { t->SetActive(false); }, false},
        {"destroyed", [](engine::Runtime& rt, GameObject* t) { rt.DestroyImmediate(t); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameObject* zone = Object("Zone", {0, 0, 0});
        Box(zone, {4, 4, 4}, true);
        auto* rec = zone->AddComponent<Recorder>();
        std::vector<std::string> bodies;
        const auto note = [&bodies](Collider& other) {
            engine::Rigidbody* rb = other.attachedRigidbody();
            bodies.push_back(rb && rb->CompareTag("Player") ? rb->Name() : "none");
        };
        rec->onTriggerEnter = note;
        rec->onTriggerExit = note;
        GameObject* truck = Object("Truck", {0, 0, 0});
        truck->SetTag("Player");
        Body(truck, true);
        Sphere(Object("Wheel", {0, 0, 0}, truck), 0.5f);
        Steps(1);
        c.leave(*runtime, truck);
        Steps(1);
        EXPECT_EQ(Take(), (Journal{"1 Zone.Enter(Wheel)",
                                   std::string("2 Zone.Exit(Wheel") + (c.standIn ? "*)" : ")")}));
        // One entry from the enter and one from the exit; "none" in the second place would mean a
        // counter that goes up and never comes down.
        EXPECT_EQ(bodies, (std::vector<std::string>{"Truck", "Truck"}));
    }
}

TEST_F(PhysicsSystemTest, StaticTriggerAndStaticColliderNeverReport) {
    GameObject* zone = Object("Zone", {0, 0, 0});
    Box(zone, {2, 2, 2}, true);
    zone->AddComponent<Recorder>();
    GameObject* wall = Object("Wall", {0, 0, 0});
    Box(wall, {1, 1, 1});
    wall->AddComponent<Recorder>();
    // The two boxes overlap from the start, but neither side has a Rigidbody, so the pair is not
    // reported.
    Steps(3);
    EXPECT_TRUE(Take().empty());
    // A body added on the wall makes it a body: now it reports.
    Body(wall, true);
    // A kinematic body is enough. The three silent steps were counted too, so the enter comes at
    // step 4.
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"4 Zone.Enter(Wall)", "4 Wall.Enter(Zone)"}));
}

TEST_F(PhysicsSystemTest, IgnoredLayersNeitherTriggerNorCollide) {
    GameObject* zone = Object("Zone", {0, 0, 0});
    zone->SetLayer(8);
    Box(zone, {2, 2, 2}, true);
    zone->AddComponent<Recorder>();
    GameObject* ball = Object("Ball", {0, 0, 0});
    ball->SetLayer(9);
    Sphere(ball, 0.5f);
    Body(ball, true);
    // Set before the first step, so the overlapping pair never begins. The rule holds in both
    // orders, which is why the query below swaps the layers.
    physics->IgnoreLayerCollision(8, 9);
    Steps(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(physics->GetIgnoreLayerCollision(9, 8));
    // Allowed again, the pair that has overlapped all along begins with an Enter at the next step.
    // The ball has no recorder, so only the zone's lines appear.
    physics->IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"3 Zone.Enter(Ball)"}));
    // Moving the ball to an ignored layer at run time ends the pair.
    physics->IgnoreLayerCollision(8, 10);
    ball->SetLayer(10);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"4 Zone.Exit(Ball)"}));
}

/* CALLBACKS THAT DESTROY */

// Three bodies "B1".."B3" arrive in a zone at the same step; the scenario's callback destroys something.
TEST_F(PhysicsSystemTest, CallbacksThatDestroyTheOtherSide) {
    struct Scenario {
        const char* name;
        bool zoneFirst;  // the zone entered the world before the bodies (its side is called first)
        // Sets the hooks once the whole scene exists and before the first step; the bodies are
        // passed in the order B1, B2, B3.
        std::function<void(engine::Runtime&, Recorder& zone, std::vector<Recorder*>& bodies)> arm;
        Journal expected;
    };
    const std::vector<Scenario> scenarios = {
        {"the zone destroys each body at once on enter",
         true,
         [](engine::Runtime& rt, Recorder& zone, std::vector<Recorder*>&) {
             // The body's collider, Rigidbody and recorder share one object, so all go together.
             // The bodies never hear their own enter, and the zone must still get through all
             // three pairs of the step.
             zone.onTriggerEnter = [&rt](Collider& other) { rt.DestroyImmediate(&other.gameObject()); };
         },
         {"1 Zone.Enter(B1)", "1 Zone.Enter(B2)", "1 Zone.Enter(B3)", "2 Zone.Exit(B1*)", "2 Zone.Exit(B2*)",
          "2 Zone.Exit(B3*)"}},
        {"the zone destroys each body at the end of the frame",
         true,
         [](engine::Runtime& rt, Recorder& zone, std::vector<Recorder*>&) {
             // The object lasts until the end of the frame, but its own callbacks stop at once, so
             // the journal is the same as for immediate destruction.
             zone.onTriggerEnter = [&rt](Collider& other) { rt.Destroy(&other.gameObject()); };
         },
         {"1 Zone.Enter(B1)", "1 Zone.Enter(B2)", "1 Zone.Enter(B3)", "2 Zone.Exit(B1*)", "2 Zone.Exit(B2*)",
          "2 Zone.Exit(B3*)"}},
        {"the first body destroys the zone at once: the others never hear of it",
         false,
         [](engine::Runtime& rt, Recorder&, std::vector<Recorder*>& bodies) {
             bodies[0]->onTriggerEnter = [&rt](Collider& other) { rt.DestroyImmediate(&other.gameObject()); };
         },
         {"1 B1.Enter(Zone)", "2 B1.Exit(Zone*)"}},
        {"each body deactivates itself on enter",
         true,
         [](engine::Runtime&, Recorder&, std::vector<Recorder*>& bodies) {
             // Here the zone's side is called first and destroys nothing, so each body hears its
             // enter. Being inactive by step 2 it misses the exit, and the zone's line has no '*'
             // because the collider still exists.
             for (Recorder* b : bodies)
                 b->onTriggerEnter = [b](Collider&) { b->gameObject().SetActive(false); };
         },
         {"1 Zone.Enter(B1)", "1 B1.Enter(Zone)", "1 Zone.Enter(B2)", "1 B2.Enter(Zone)", "1 Zone.Enter(B3)",
          "1 B3.Enter(Zone)", "2 Zone.Exit(B1)", "2 Zone.Exit(B2)", "2 Zone.Exit(B3)"}},
    };
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        TearDown();
        SetUp();
        GameObject* zone = nullptr;
        const auto makeZone = [&] {
            zone = Object("Zone", {0, 0, 0});
            Box(zone, {4, 4, 4}, true);
        };
        if (sc.zoneFirst) makeZone();
        std::vector<Recorder*> bodies;
        for (int i = 0; i < 3; ++i) {
            // The bodies stand at x = -1, 0 and 1, all within the zone's reach of 2 and, with r =
            // 0.25, clear of each other.
            GameObject* b = Object("B" + std::to_string(i + 1), {static_cast<float>(i) - 1.0f, 0, 0});
            Sphere(b, 0.25f);
            Body(b, true);
            bodies.push_back(b->AddComponent<Recorder>());
        }
        if (!sc.zoneFirst) makeZone();
        // Added after the bodies in both orders, yet the zone is still called first when it was
        // made first: a recorder's age does not decide which side comes first.
        Recorder* zoneRecorder = zone->AddComponent<Recorder>();
        sc.arm(*runtime, *zoneRecorder, bodies);
        // The exits come at step 2; the third step shows that no pair is reported twice.
        Steps(3);
        EXPECT_EQ(Take(), sc.expected);
    }
}

/* COLLISIONS */

TEST_F(PhysicsSystemTest, DynamicBoxLandingOnStaticGround) {
    physics->SetGravity({0, -9.81f, 0});
    GameObject* ground = Object("Ground", {0, 0, 0});
    Box(ground, {10, 1, 10});
    Recorder* groundRec = ground->AddComponent<Recorder>();
    // The ground's top is at 0.5 and the crate is 1 m high, so its centre comes to rest at y = 1
    // after a fall of 2 m.
    GameObject* crate = Object("Crate", {0, 3, 0});
    Box(crate, {1, 1, 1});
    engine::Rigidbody* rb = Body(crate);
    Recorder* crateRec = crate->AddComponent<Recorder>();
    std::vector<Collision> crateHits, groundHits;
    crateRec->onCollisionEnter = [&](const Collision& c) { crateHits.push_back(c); };
    groundRec->onCollisionEnter = [&](const Collision& c) { groundHits.push_back(c); };

    Steps(180);  // falls 2 m in about 0.64 s, then rests
    Journal j = Take();
    ASSERT_EQ(j.size(), 2u) << "one enter for each side, and no flicker while resting";
    // The landing step is read from the first line instead of being fixed, and the comparison then
    // demands that both sides hear it in that same step.
    const std::string step = j[0].substr(0, j[0].find(' '));
    EXPECT_EQ(j, (Journal{step + " Ground.CollisionEnter(Crate)", step + " Crate.CollisionEnter(Ground)"}));
    // 0.64 s at 60 steps a second is about step 38; the window leaves room for the solver on
    // either side.
    EXPECT_GT(std::stoi(step), 30);
    EXPECT_LT(std::stoi(step), 45);
    EXPECT_NEAR(crate->transform().Position().y, 1.0f, 0.05f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);

    ASSERT_EQ(crateHits.size(), 1u);
    const Collision& c = crateHits[0];
    EXPECT_EQ(c.collider.Get(), ground->GetComponent<Collider>());
    EXPECT_EQ(c.rigidbody.Get(), nullptr);
    // Relative velocity is the other side's minus one's own. The crate lands at about -6.3 m/s, so
    // it sees the ground at +6.3 and the ground sees the crate at -6.3. The contact normals are
    // mirrored between the two sides in the same way.
    EXPECT_GT(c.relativeVelocity.y, 5.0f) << "the ground comes up at the falling crate";
    ASSERT_FALSE(c.contacts.empty());
    for (const engine::ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "normals point from the ground to the crate";
        EXPECT_NEAR(p.point.y, 0.5f, 0.05f);
        EXPECT_EQ(p.thisCollider.Get(), crate->GetComponent<Collider>());
    }
    ASSERT_EQ(groundHits.size(), 1u);
    EXPECT_EQ(groundHits[0].rigidbody.Get(), rb);
    EXPECT_LT(groundHits[0].relativeVelocity.y, -5.0f);
    ASSERT_FALSE(groundHits[0].contacts.empty());
    EXPECT_NEAR(groundHits[0].contacts[0].normal.y, -1.0f, 1e-3f);

    // Lifted away: both sides hear the exit at the next step.
    rb->SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"181 Ground.CollisionExit(Crate)", "181 Crate.CollisionExit(Ground)"}));
}

TEST_F(PhysicsSystemTest, CollisionEndsWhenASideLeaves) {
    physics->SetGravity({0, -9.81f, 0});
    GameObject* ground = Object("Ground", {0, 0, 0});
    Box(ground, {10, 1, 10});
    ground->AddComponent<Recorder>();
    // The crate's underside is at 0.49, 1 cm into the ground, so contact is there at the first
    // step without a fall.
    GameObject* crate = Object("Crate", {0, 0.99f, 0});
    Box(crate, {1, 1, 1});
    Body(crate);
    crate->AddComponent<Recorder>();
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"1 Ground.CollisionEnter(Crate)", "1 Crate.CollisionEnter(Ground)"}));
    // The inactive crate hears nothing of the end; only the side still in the world does. Once
    // active again it begins a new collision.
    crate->SetActive(false);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"2 Ground.CollisionExit(Crate)"}));
    crate->SetActive(true);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"3 Ground.CollisionEnter(Crate)", "3 Crate.CollisionEnter(Ground)"}));
    // Destroy takes effect at the end of the frame, so the ground still takes part in step 4, for
    // which Recorder writes nothing as the contact merely lasts, and the exit follows at step 5.
    runtime->Destroy(ground);
    Steps(2);
    EXPECT_EQ(Take(), (Journal{"5 Crate.CollisionExit(none)"}))
        << "the ground is gone: its reference reads none";
}

TEST_F(PhysicsSystemTest, TriggersNeverPushAndKinematicBodiesDoNotCollideWithStatics) {
    GameObject* zone = Object("Zone", {0, 0, 0});
    Box(zone, {4, 4, 4}, true);
    GameObject* ball = Object("Ball", {0, 0, 0});
    Sphere(ball, 0.5f);
    engine::Rigidbody* rb = Body(ball);
    ball->AddComponent<Recorder>();
    rb->SetVelocity({1, 0, 0});
    // At z = 5 the wall and the mover are well outside the zone, which ends at 2, so the two
    // checks do not mix.
    GameObject* wall = Object("Wall", {0, 0, 5});
    Box(wall, {1, 1, 1});
    GameObject* mover = Object("Mover", {0, 0, 5});
    Sphere(mover, 0.5f);
    Body(mover, true);
    mover->AddComponent<Recorder>();
    Steps(30);
    // 1 m/s for 30 steps of 1/60 s is 0.5 m: the trigger neither slows the ball nor pushes it out.
    EXPECT_NEAR(ball->transform().Position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    Journal j = Take();
    std::erase_if(j, [](const std::string& line) { return line.find(".Stay(") != std::string::npos; });
    EXPECT_EQ(j, (Journal{"1 Ball.Enter(Zone)"})) << "the kinematic sphere in the wall reports nothing";
}

/* DETERMINISM */

/* STATIC LAYOUT */

// The layout version moves for what changes the standing ground layout and for nothing else: dynamic bodies
// come, go and fly about (money notes) without touching it.
TEST_F(PhysicsSystemTest, TheStaticLayoutVersionFollowsOnlySolidCollidersNoDynamicBodyCarries) {
    struct Case {
        const char* what;
        bool changes;
        std::function<void(GameObject& wall, GameObject& note)> act;
    };
    // Cases that need the runtime capture this and look it up when called, because the scene is
    // rebuilt after each case.
    const Case cases[] = {
        {"a step with a note flying", false, [](GameObject&, GameObject&) {}},
        {"the note destroyed with its body", false,
         [this](GameObject&, GameObject& note) { runtime->DestroyImmediate(&note); }},
        {"the note's object deactivated", false,
         [](GameObject&, GameObject& note) { note.SetActive(false); }},
        {"a trigger added", false,
         [this](GameObject&, GameObject&) {
             GameObject* zone = Object("Zone", {5, 0, 5});
             zone->SetActive(false);  // a collider enters the world solid unless it is a trigger by then
             Box(zone, {1, 1, 1}, true);
             zone->SetActive(true);
         }},
        {"a static box added", true,
         [this](GameObject&, GameObject&) {
             Box(Object("Post", {5, 0, 5}), {1, 1, 1});
         }},
        {"the wall moved", true,
         [](GameObject& wall, GameObject&) {
             wall.transform().SetPosition({0, 0, 3});
         }},
        {"the wall resized", true,
         [](GameObject& wall, GameObject&) {
             // Writing the size field is enough to be noticed; the test calls nothing to announce
             // the change.
             wall.GetComponent<engine::BoxCollider>()->size = {9, 1, 1};
         }},
        {"the wall deactivated", true, [](GameObject& wall, GameObject&) { wall.SetActive(false); }},
        {"the note's body turned kinematic", true,
         [](GameObject&, GameObject& note) { note.GetComponent<engine::Rigidbody>()->isKinematic = true; }},
        {"the note's body removed, its collider left standing", true,
         [this](GameObject&, GameObject& note) {
             // Only the Rigidbody component is destroyed. The note's sphere stays in the world and
             // becomes part of the standing layout.
             runtime->DestroyImmediate(note.GetComponent<engine::Rigidbody>());
         }},
    };
    for (const Case& c : cases) {
        GameObject* wall = Object("Wall", {0, 0, 0});
        Box(wall, {8, 1, 1});
        GameObject* note = Object("Note", {0, 3, 0});
        Body(note)->SetVelocity({2, 0, 1});
        Sphere(note, 0.2f);
        // The wall just built is itself a layout change, so it must be taken in before the version
        // is read.
        Steps(2);
        const uint64_t before = physics->StaticLayoutVersion();
        c.act(*wall, *note);
        // Stepping after the act covers changes that are noticed only at a step, and also lets a
        // flying note show that its movement leaves the version alone.
        Steps(2);
        // Only whether the version differs is tested, not by how much, so one act may raise it
        // more than once.
        EXPECT_EQ(physics->StaticLayoutVersion() != before, c.changes) << c.what;
        // The rebuild comes last here because the framework has already set up the first scene; it
        // also tears down the one left after the last case.
        TearDown();
        SetUp();
    }
}

TEST_F(PhysicsSystemTest, SameSceneSameSeedSamePoses) {
    // Builds and runs the whole scene from nothing, so that nothing but the seed and the code can
    // make two runs agree.
    const auto run = [this] {
        TearDown();
        SetUp();
        engine::Random::SetSeed(7);
        std::vector<engine::Rigidbody*> bodies;
        for (int i = 0; i < 12; ++i) {
            // The values in a braced list are evaluated from left to right, so x is always drawn
            // before z and both runs use the random sequence alike.
            GameObject* go = Object("S" + std::to_string(i), {engine::Random::Range(-3.0f, 3.0f), 0,
                                                              engine::Random::Range(-3.0f, 3.0f)});
            Sphere(go, 0.5f);
            engine::Rigidbody* rb = Body(go);
            rb->SetVelocity({engine::Random::Range(-4.0f, 4.0f), 0, engine::Random::Range(-4.0f, 4.0f)});
            bodies.push_back(rb);
        }
        Steps(120);
        // Poses are copied out as values, since the next run tears down the runtime that owns
        // these bodies.
        std::vector<Vec3> poses;
        for (engine::Rigidbody* rb : bodies)
            poses.push_back(rb->position());
        // Ends the fixed sequence so that it does not carry over into later tests.
        engine::Random::Unseed();
        return poses;
    };
    const std::vector<Vec3> a = run();
    const std::vector<Vec3> b = run();
    // Stops the test on a mismatch, as the loop indexes b by the size of a. The poses are then
    // compared exactly, with no tolerance.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << "body " << i;
}

}  // namespace
