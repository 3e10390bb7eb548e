// The crushing trucks: driving as the transport truck's tractor, the rollers following the fill of the bed,
// taking and leaving control, the chooser and the damage-car pack, and the vehicle swap at the crash
// ground's gate (both ways, the throttle, the building that opens it, and what does not count as a vehicle).

#include "game/vehicles/CrashTruck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/Prefs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/buildings/PadInput.h"
#include "game/core/BuffManager.h"
#include "game/monetization/IapManager.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartStorage.h"
#include "game/parts/PlaceGrid.h"
#include "game/platform/desktop/DesktopPurchaseStore.h"
#include "game/vehicles/CrashGroundTrigger.h"
#include "game/vehicles/CrashTruckChoose.h"
#include "game/vehicles/PlayerVehicles.h"
#include "game/vehicles/TruckHeadGo.h"
#include "tests/game/vehicles/TruckFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::CarPartName;
using game::CrashTruck;

// Measures on the ground plane and ignores height, so position checks don't depend on how high a
// truck sits. From {0, 5, 0} to {3, 9, 4} is 5.
float Distance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class CrashTruckTest : public vehiclestest::TruckFixture {
  protected:
    // The base fixture goes first, because it provides the runtime in which the cameras are
    // created.
    void SetUp() override {
        TruckFixture::SetUp();
        // The player camera the trucks hand themselves to.
        playerCamera = runtime->CreateObject("PlayerCamera")->AddComponent<engine::VirtualCamera>();
        // The camera object stays inactive while it is put together, so CameraControl doesn't come
        // alive before it knows which player camera it controls.
        engine::GameObject* main = runtime->CreateObject("Main Camera");
        main->SetActive(false);
        main->SetTag("MainCamera");
        main->AddComponent<engine::Camera>();
        main->AddComponent<game::CameraControl>()->mPlayerCameraGo = &playerCamera->gameObject();
        main->SetActive(true);
    }
    engine::GameObject* Followed() const { return playerCamera->Follow(); }
    // Turns seconds into fixed steps of 0.02 s. Adding 0.5 before the cast rounds to the nearest
    // step: 0.6 s gives 30 steps even if the division lands a hair below 30.
    void Runs(double seconds) { Steps(static_cast<int>(seconds / 0.02 + 0.5)); }

    /// One of the two crushing-truck prefabs, awake and standing at `at`.
    CrashTruck* Crusher(const std::string& name = "CrashTruck", Vec3 at = {0, 0, 0}) {
        // The name picks the prefab and also becomes the object's name. A prefab that can't be
        // spawned is recorded as a failure and returned as null.
        engine::GameObject* go = Spawn("Crash/" + name, at);
        EXPECT_NE(go, nullptr) << name;
        if (go == nullptr) return nullptr;
        go->SetName(name);
        Steps(1);
        return go->GetComponent<CrashTruck>();
    }
    /// A transport truck's tractor without a trailer, with the crusher's body, speed and steering.
    game::TruckHead* LoneTractorLike(const CrashTruck& crusher, Vec3 at) {
        // Copies what shapes the crusher's driving (mass, angular drag, box, speed and steering),
        // so a difference in motion between the two points to the driving code and not to the
        // setup.
        engine::GameObject* go = runtime->CreateObject("TruckHead");
        // Built while inactive, so the tractor wakes with its body, collider and speeds already in
        // place.
        go->SetActive(false);
        go->SetTag("Truck");
        go->SetLayer(TruckLayer);
        go->transform().SetPosition(at);
        const engine::Rigidbody& like = *crusher.rb.Get();
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->mass = like.mass;
        body->angularDrag = like.angularDrag;
        body->useGravity = false;
        // With the height and the x and z rotations frozen and gravity off, the body can only
        // slide over the ground and turn about the vertical.
        body->freezePositionY = true;
        body->freezeRotationX = true;
        body->freezeRotationZ = true;
        const auto* shape = crusher.GetComponent<engine::BoxCollider>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->center = shape->center;
        box->size = shape->size;
        auto* head = go->AddComponent<game::TruckHead>();
        head->speed = crusher.speed;
        head->steeringSpeed = crusher.steeringSpeed;
        go->SetActive(true);
        return head;
    }
    static engine::Animator* Rollers(const CrashTruck* truck) { return truck->mfenshuijiAnimator.Get(); }
    // The rollers' state as the player sees it: the animation's speed, the colliders, the drum turning.
    static void ExpectCrushing(CrashTruck* truck, bool on) {
        // Four signs of one state have to agree: the flag, the animation speed and the two roller
        // colliders. Tests call this straight after changing the bed, with no step in between, so
        // the truck must react within the store or take call itself.
        EXPECT_EQ(truck->IsCrashing(), on);
        EXPECT_EQ(Rollers(truck)->GetFloat("Speed"), on ? 1.0f : 0.0f);
        EXPECT_EQ(truck->mZhou1Co.Get()->Enabled(), on);
        EXPECT_EQ(truck->mZhou2Co.Get()->Enabled(), on);
    }
    // The local rotation is read, so the truck's own turning doesn't pass for a turning drum.
    static engine::Quat Drum(const CrashTruck* truck) {
        return truck->gameObject().FindChild("Rollers/Roller1/Drum")->transform().LocalRotation();
    }
    engine::VirtualCamera* playerCamera = nullptr;

    // The absolute value is needed because a quaternion and its negative are the same rotation.
    // The dot product is the cosine of half the angle between them, so 0.9999 means that about 1.6
    // degrees or more counts as turned.
    static bool Turned(engine::Quat a, engine::Quat b) { return std::abs(glm::dot(a, b)) < 0.9999f; }
    // The product the desktop store is currently offering, or an empty string when no offer is
    // open.
    static std::string Pending() { return game::DesktopPlatform::Store()->PendingProduct(); }
    // Records the pack as bought directly with the manager, without answering an offer in the
    // store. The tests then run a step before they look at the chooser.
    static void BuyDamageCarPack() {
        game::IapManager* iap = game::IapManager::Instance();
        iap->SetPurchased(CrashTruck::DamageCarPack);
        iap->SetStatus();
    }
};

TEST_F(CrashTruckTest, RollersStopTheMomentTheBedIsFullAndStartAsSoonAsAPartIsTakenOff) {
    CrashTruck* truck = Crusher();
    game::CarpartStorage* bed = truck->Storage();
    ASSERT_NE(bed, nullptr);
    // The counts below (19, then 1 more) reach the edge of the bed only if it holds exactly 20, so
    // a changed prefab stops the test here.
    ASSERT_EQ(bed->GetMaxStorageCapacity(), 20);
    ExpectCrushing(truck, true);
    const engine::Quat before = Drum(truck);
    Frames(10);
    EXPECT_TRUE(Turned(before, Drum(truck))) << "the drums turn while crushing";

    // One short of full: 19 of 20 must leave the rollers running and raise no offer.
    ASSERT_TRUE(bed->TryCreateAndStoreItem(CarPartName::Engine, Vec3(0), 19));
    ExpectCrushing(truck, true);
    EXPECT_EQ(Pending(), "");
    // The twentieth part is still in the air: the bed counts as full from the moment it is given its slot.
    ASSERT_TRUE(bed->TryCreateAndStoreItem(CarPartName::Tire, Vec3(0), 1));
    ExpectCrushing(truck, false);
    EXPECT_EQ(Pending(), CrashTruck::DamageCarPack) << "a full bed offers the damage-car pack";
    // Closing the first offer empties the store's pending product, so a second offer made by a
    // landing part would show up below.
    ASSERT_TRUE(game::DesktopPlatform::Store()->Cancel());

    Frames(60);  // every part lands, each landing reporting a change on the full bed
    ExpectCrushing(truck, false);
    EXPECT_EQ(Pending(), "") << "the offer is made once per filling, not per landing";
    const engine::Quat stopped = Drum(truck);
    // Ten frames is the same wait in which the drum was seen to turn above, so finding no change
    // here means it really stands still.
    Frames(10);
    EXPECT_FALSE(Turned(stopped, Drum(truck))) << "the drums stand still on a full bed";

    // Taking one tire leaves 19 parts, and the rollers must be back on before the next step.
    ASSERT_EQ(bed->TryGetItem(CarPartName::Tire, 1).size(), 1u);
    ExpectCrushing(truck, true);
    Frames(10);
    EXPECT_TRUE(Turned(stopped, Drum(truck)));
}

TEST_F(CrashTruckTest, ABedRestoredFullStacksItsPartsWithTheRollersStoppedAndOffersNothing) {
    std::string kinds;
    // Builds a list of 20 entries, "3,2,2,3,2,2,...", with a 3 at every index divisible by three.
    // That mixes two kinds of part: seven of one and thirteen of the other.
    for (int i = 0; i < 20; ++i)
        kinds += std::string(i ? "," : "") + (i % 3 ? "2" : "3");
    // The saved record has to be in place before the truck is created, since the bed is restored
    // while the truck starts up.
    engine::Prefs::SetString("CrashTruck", R"({"id":"CrashTruck","CarPartData":[)" + kinds + "]}");
    CrashTruck* truck = Crusher();
    game::CarpartStorage* bed = truck->Storage();
    EXPECT_EQ(bed->GetItemStoredCount(), 20);
    ExpectCrushing(truck, false);
    // Coming back full is not the same as being filled, so loading a game must not open an offer.
    EXPECT_EQ(Pending(), "");
    // The stack shows: every part in a slot of its own, on the bed.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // Comparing a part only with those before it covers each pair once, 190 pairs for 20
        // parts. Two parts sharing a slot would be 0 apart and fail the 0.4 limit.
        const game::Carpart* part = bed->ItemAt(i);
        ASSERT_NE(part, nullptr);
        for (int j = 0; j < i; ++j)
            EXPECT_GT(glm::length(part->transform().Position() - bed->ItemAt(j)->transform().Position()),
                      0.4f);
        // The bounds are in the truck's own space, so they describe the bed itself: 1.1 to either
        // side, from 2.7 behind the origin to 0.2 ahead of it, and more than 1.0 up.
        const Vec3 local = truck->transform().InverseTransformPoint(part->transform().Position());
        EXPECT_LT(std::abs(local.x), 1.1f);
        EXPECT_GT(local.z, -2.7f);
        EXPECT_LT(local.z, 0.2f);
        EXPECT_GT(local.y, 1.0f);
    }
}

// Runs a crusher and a matching tractor side by side under the same stick and compares their
// velocities and offset angles. They stand 30 apart, so they can't push each other.
TEST_F(CrashTruckTest, DrivesAsTheTransportTrucksTractor) {
    struct Case {
        const char* what;
        Vec2 stick;
        bool boost;
    };
    // The cases cover full and partial stick strength, a sharp turn to a heading behind the truck,
    // and the boost.
    const Case cases[] = {
        {"ahead", StickAt(0), false},
        {"30 degrees right, half stick", StickAt(30, 0.5f), false},
        {"behind and to the left", StickAt(-150), false},
        {"ahead with the work boost", StickAt(10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrashTruck* crusher = Crusher("CrashTruck", {0, 0, 0});
        game::TruckHead* head = LoneTractorLike(*crusher, {30, 0, 0});
        crusher->StartControl(nullptr);
        // Copied again after control is taken, so the tractor runs with the values the crusher has
        // now, even if taking control changed them.
        head->speed = crusher->speed;
        head->steeringSpeed = crusher->steeringSpeed;
        // The boost flag lives in the shared BuffManager and outlasts the trucks, which is why it
        // is cleared at the end of each case.
        game::BuffManager::Instance()->IsWorkBoost = c.boost;
        Hold(c.stick);
        Steps(5);
        const engine::Rigidbody& a = *crusher->rb.Get();
        const engine::Rigidbody& b = *head->rb.Get();
        EXPECT_LT(glm::length(a.velocity() - b.velocity()), 1e-3f);
        EXPECT_LT(glm::length(a.angularVelocity() - b.angularVelocity()), 1e-3f);
        // Two trucks standing still would also match, so the crusher must be shown to move.
        EXPECT_GT(glm::length(a.velocity()), 0.1f);
        // Kept now, because the speed is gone once the stick is released below.
        const float boosted = glm::length(a.velocity());
        EXPECT_NEAR(crusher->offsetAngle, head->offsetAngle, 1e-3f);

        LetGo();
        // Both the transform and the body are lifted to 0.4, so neither still holds the old
        // height. Two steps without the stick must bring the truck to a full stop and back down to
        // 0.
        crusher->transform().SetPosition({0, 0.4f, 0});
        crusher->rb.Get()->SetPosition({0, 0.4f, 0});
        Steps(2);
        EXPECT_EQ(glm::length(crusher->rb.Get()->velocity()), 0.0f);
        EXPECT_NEAR(crusher->rb.Get()->position().y, 0.0f, 1e-4f) << "let go, it is put back on the ground";
        if (c.boost) {
            // The bound is 0.75 x 1.4 = 1.05 times the base speed, so a truck moving at its plain
            // speed would fail.
            EXPECT_GT(boosted, crusher->speed * 0.75f * 1.4f);
        }
        game::BuffManager::Instance()->IsWorkBoost = false;
        // Both trucks are removed and a step is run, so the next case can spawn at the same places
        // without meeting them.
        runtime->Destroy(&crusher->gameObject());
        runtime->Destroy(&head->gameObject());
        Steps(1);
    }
}

TEST_F(CrashTruckTest, TakingAndLeavingControlMovesTheCameraAndPlayerVehiclesReportsIt) {
    CrashTruck* truck = Crusher();
    truck->StopControl();
    EXPECT_FALSE(truck->gameObject().ActiveSelf());
    EXPECT_FALSE(game::PlayerVehicles::Controlled(*runtime));
    // The truck is inactive at this point, so the search has to count inactive objects as well.
    EXPECT_TRUE(game::PlayerVehicles::AnyInScene(*runtime)) << "a parked crushing truck is a player vehicle";

    engine::GameObject* spot = runtime->CreateObject("Spot");
    // A yaw of 90 degrees turns forward from +z to +x, which is what the check on Forward().x
    // relies on.
    spot->transform().SetPositionAndRotation({12, 0, -4}, engine::math::Euler({0, 90, 0}));
    truck->StartControl(spot);
    Steps(1);
    EXPECT_TRUE(truck->isControl);
    EXPECT_TRUE(truck->gameObject().ActiveSelf());
    EXPECT_LT(Distance(truck->transform().Position(), {12, 0, -4}), 1e-3f);
    EXPECT_GT(truck->transform().Forward().x, 0.99f);
    EXPECT_EQ(Followed(), &truck->gameObject());
    const game::DrivenVehicle driven = game::PlayerVehicles::Controlled(*runtime);
    EXPECT_EQ(driven.body, &truck->gameObject());
    // Half of 2.6 is 1.3; the limit of 1.2 leaves a little slack below that.
    EXPECT_GT(driven.narrowRadius, 1.2f) << "the body is 2.6 m wide";

    // Pads answer to the truck's body as a cab, never to its rollers.
    const engine::Collider* body = truck->GetComponent<engine::Collider>();
    EXPECT_TRUE(game::PadInput::IsTruckCab(*body));
    EXPECT_FALSE(game::PadInput::IsTruckCab(*truck->mZhou1Co.Get()));

    truck->StopControl();
    Steps(1);
    EXPECT_FALSE(truck->isControl);
    EXPECT_FALSE(game::PlayerVehicles::Controlled(*runtime));
}

// The chooser with both trucks parked away, as the game scene has them.
class CrashTruckChooseTest : public CrashTruckTest {
  protected:
    // Spawns both trucks at the same place and parks them, so neither is driven or active when a
    // test begins. The chooser gets its trucks before its first step.
    void SetUp() override {
        CrashTruckTest::SetUp();
        normal = Crusher("CrashTruck", {0, 0, 0});
        super = Crusher("SuperCrashTruck", {0, 0, 0});
        normal->StopControl();
        super->StopControl();
        choose = runtime->CreateObject("CrashTruckChoose")->AddComponent<game::CrashTruckChoose>();
        choose->normalTruck = normal;
        choose->superTruck = super;
        spot = runtime->CreateObject("CrashTruckSpot");
        spot->transform().SetPosition({5, 0, 5});
        Steps(1);
    }
    CrashTruck* normal = nullptr;
    CrashTruck* super = nullptr;
    game::CrashTruckChoose* choose = nullptr;
    engine::GameObject* spot = nullptr;
};

TEST_F(CrashTruckChooseTest, ThePackBoughtWhileDrivingTheNormalTruckSwapsInPlaceWithTheBed) {
    EXPECT_GT(super->damage, normal->damage);
    choose->Show(spot);
    ASSERT_EQ(choose->Current(), normal);
    ASSERT_TRUE(normal->Storage()->TryCreateAndStoreItem(CarPartName::Engine, Vec3(0), 3));
    // Driving off the spot for 30 steps (0.6 s) makes a swap in place distinguishable from a swap
    // that puts the truck back at the spot.
    Hold(StickAt(45));
    Steps(30);
    LetGo();
    Steps(1);
    const Vec3 at = normal->transform().Position();
    const Vec3 heading = normal->transform().Forward();
    // Without this distance, the position check after the swap could pass for the wrong reason.
    ASSERT_GT(Distance(at, {5, 0, 5}), 2.0f);

    BuyDamageCarPack();
    Steps(1);
    EXPECT_EQ(choose->Current(), super);
    EXPECT_FALSE(normal->gameObject().ActiveSelf());
    EXPECT_TRUE(super->isControl);
    EXPECT_LT(Distance(super->transform().Position(), at), 1e-3f);
    EXPECT_GT(glm::dot(super->transform().Forward(), heading), 0.999f);
    EXPECT_EQ(Followed(), &super->gameObject());
    // The parts ride on: off the normal bed (and its record) onto the super one.
    EXPECT_EQ(normal->Storage()->GetItemStoredCount(), 0);
    EXPECT_EQ(super->Storage()->GetItemStoredCount(), 3);
    // The saved record must be emptied together with the bed; otherwise the three parts would
    // return on the normal truck at the next load while also riding on the super one.
    EXPECT_EQ(engine::Prefs::GetString("CrashTruck", ""), R"({"id":"CrashTruck","CarPartData":[]})");
    // Gives the moved parts time to settle. Index 2 is the last of the three, and it must end up
    // parented to the super truck's own grid.
    Frames(60);
    EXPECT_EQ(super->Storage()->ItemAt(2)->gameObject().Parent(), &super->Storage()->Grid()->gameObject());

    // Hiding and showing again checks that the choice follows from owning the pack and doesn't
    // depend on the swap made while driving.
    choose->Hide();
    EXPECT_EQ(choose->Current(), nullptr);
    EXPECT_FALSE(super->gameObject().ActiveSelf());
    choose->Show(spot);
    EXPECT_EQ(choose->Current(), super) << "with the pack, the super truck every time";
}

// With no truck shown, the purchase must not wake either one. The super truck and the parts left
// on the normal bed come into play at the next Show.
TEST_F(CrashTruckChooseTest, ThePackBoughtWhileNoCrushingTruckIsDrivenChangesNothingUntilTheNextShow) {
    choose->Show(spot);
    ASSERT_TRUE(normal->Storage()->TryCreateAndStoreItem(CarPartName::Paint, Vec3(0), 2));
    Frames(60);
    choose->Hide();
    BuyDamageCarPack();
    Steps(1);
    EXPECT_EQ(choose->Current(), nullptr);
    EXPECT_FALSE(normal->gameObject().ActiveSelf());
    EXPECT_FALSE(super->gameObject().ActiveSelf());

    choose->Show(spot);
    EXPECT_EQ(choose->Current(), super);
    EXPECT_TRUE(super->isControl);
    EXPECT_FALSE(normal->gameObject().ActiveSelf());
    EXPECT_LT(Distance(super->transform().Position(), {5, 0, 5}), 1e-3f);
    EXPECT_EQ(super->Storage()->GetItemStoredCount(), 2) << "the parts left on the normal bed come along";
}

TEST_F(CrashTruckChooseTest, ATruckShownFollowsItsBedBeforeItsFirstFrame) {
    // The gate shows the truck inside a physics step; parts may land before the next frame begins.
    choose->Show(spot);
    // Twenty parts fill the bed in one call, with no step since Show. The truck must therefore
    // already be listening to its bed when Show returns.
    ASSERT_TRUE(normal->Storage()->TryCreateAndStoreItem(CarPartName::Engine, Vec3(0), 20));
    ExpectCrushing(normal, false);
    EXPECT_EQ(Pending(), CrashTruck::DamageCarPack);
}

// A gate between x -2 and 2 with the crushing trucks' spot inside (east) and the transport truck's outside
// (west), the transport truck driving east towards it.
class CrashGroundGateTest : public CrashTruckChooseTest {
  protected:
    // Moves the crushers' spot to x 8, wires up the gate, and then brings in the transport truck
    // under control, facing east at x -9. The ground is opened last, so tests start with a working
    // gate.
    void SetUp() override {
        CrashTruckChooseTest::SetUp();
        spot->transform().SetPosition({8, 0, 0});
        outside = runtime->CreateObject("TruckReturnSpot");
        // A yaw of -90 degrees faces west, so a truck handed back here points away from the gate.
        outside->transform().SetPositionAndRotation({-8, 0, 0}, engine::math::Euler({0, -90, 0}));
        engine::GameObject* go = runtime->CreateObject("CrashGroundTrigger");
        // The trigger is inactive until its box and its three references are set, so it can't
        // react half wired.
        go->SetActive(false);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // A centre 1.5 up with a height of 3 sets the box on the ground. It reaches from -2 to 2
        // along x and from -5.5 to 5.5 along z.
        box->center = {0, 1.5f, 0};
        box->size = {4, 3, 11};
        gate = go->AddComponent<game::CrashGroundTrigger>();
        gate->crashTruckChoose = choose;
        gate->crashTruckPosTrans = spot;
        gate->TruckPosTrans = outside;
        go->SetActive(true);
        rig = Spawn("Truck1");
        head = HeadOf(rig);
        Steps(1);
        head->StartControlAt({-9, 0, 0}, engine::math::Euler({0, 90, 0}));
        Steps(1);
        Open();
    }
    // Sets the building status that lets the gate swap vehicles; passing false locks it again.
    static void Open(bool built = true) {
        game::GameData::SetBuildingData(
            "CrashFactory1", built ? game::BuildingStatus::Builded : game::BuildingStatus::Locked, false);
    }
    // Drives with the stick held along world x (+1 east, -1 west) until `done` or `steps` steps.
    template <typename Done>
    bool DriveUntil(float east, int steps, Done done) {
        // The condition is tested after each step, so at least one step runs when steps is
        // positive. The stick is let go on both ways out, so a timeout doesn't leave the truck
        // driving into the rest of the test.
        Hold({east, 0});
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            if (done()) {
                LetGo();
                return true;
            }
        }
        LetGo();
        return false;
    }
    engine::Collider& HeadCollider() { return *head->GetComponent<engine::Collider>(); }

    engine::GameObject* outside = nullptr;
    game::CrashGroundTrigger* gate = nullptr;
    engine::GameObject* rig = nullptr;
    game::TruckHead* head = nullptr;
};

// Three rounds show that a swap leaves nothing behind that would block or distort the next one.
TEST_F(CrashGroundGateTest, DrivingInGivesTheCrushingTruckAndDrivingOutGivesTheTransportTruckBack) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // 200 steps allow 4 s to get from x -9 to the gate; the way back gets 300 steps, or 6 s.
        ASSERT_TRUE(DriveUntil(1, 200, [&] { return choose->Current() != nullptr; }));
        EXPECT_FALSE(head->isControl);
        EXPECT_FALSE(head->gameObject().ActiveSelf());
        EXPECT_TRUE(normal->isControl);
        EXPECT_LT(Distance(normal->transform().Position(), {8, 0, 0}), 1e-3f);
        EXPECT_EQ(game::PlayerVehicles::Controlled(*runtime).body, &normal->gameObject());
        // Standing at its spot it stays the crushing truck: the spot is clear of the gate.
        Runs(0.8);
        // The 0.8 s wait outlasts the half second between swaps, so a truck still touching the
        // gate would have been swapped back by now.
        EXPECT_EQ(choose->Current(), normal);

        ASSERT_TRUE(DriveUntil(-1, 300, [&] { return choose->Current() == nullptr; }));
        EXPECT_FALSE(normal->gameObject().ActiveSelf());
        EXPECT_TRUE(head->isControl);
        EXPECT_TRUE(head->gameObject().ActiveSelf());
        EXPECT_LT(Distance(head->transform().Position(), {-8, 0, 0}), 1e-3f);
        EXPECT_EQ(game::PlayerVehicles::Controlled(*runtime).body, &head->gameObject());
        EXPECT_EQ(Followed(), &head->gameObject());
        Runs(0.8);
        EXPECT_TRUE(head->isControl) << "standing at its spot it stays the transport truck";
        // Back round to face the gate for the next round.
        head->StartControlAt({-9, 0, 0}, engine::math::Euler({0, 90, 0}));
        Steps(1);
    }
}

TEST_F(CrashGroundGateTest, SwapsAreHalfASecondApartAndAVehicleStillInTheGateIsSwappedWhenItMayBe) {
    // The handlers are called directly to fix the moment of each contact. The crusher then stands
    // 6 east of the gate's edge, so physics adds no contacts of its own.
    gate->OnTriggerEnter(HeadCollider());
    ASSERT_EQ(choose->Current(), normal);
    engine::Collider& body = *normal->GetComponent<engine::Collider>();
    Steps(10);  // 0.2 s
    gate->OnTriggerEnter(body);
    EXPECT_EQ(choose->Current(), normal) << "too soon after the last swap";
    // Now 20 steps, or 0.4 s, after the swap: a stay event is held back by the pause just as an
    // enter event is.
    Steps(10);
    gate->OnTriggerStay(body);
    EXPECT_EQ(choose->Current(), normal);
    Steps(6);  // 0.52 s since the swap
    gate->OnTriggerStay(body);
    EXPECT_EQ(choose->Current(), nullptr) << "still in the gate once it may be: swapped, it never slips out";
    EXPECT_TRUE(head->isControl);
}

// Each refusal is tried after the pause between swaps has run out, so the pause can't be what
// blocks it. What remains is the building or the identity of the collider.
TEST_F(CrashGroundGateTest, OnlyTheControlledVehiclesOwnBodyCountsAndOnlyOnceTheGroundIsBuilt) {
    game::TruckTrailer* trailer = TrailerOf(rig);
    struct Case {
        const char* what;
        bool built;
        bool trailerFirst;
    };
    // One condition is wrong at a time: first the right body with the ground locked, then the
    // trailer with the ground built.
    const Case cases[] = {{"the crash ground not built", false, false},
                          {"the trailer backed in", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.built);
        Runs(0.6);
        if (c.trailerFirst) {
            gate->OnTriggerEnter(*trailer->GetComponent<engine::Collider>());
        } else {
            gate->OnTriggerEnter(HeadCollider());
        }
        EXPECT_EQ(choose->Current(), nullptr);
        EXPECT_TRUE(head->isControl);
        // A swap to and fro would put the tractor at x -8, 1 away from here, so a tolerance of 0.5
        // still catches it.
        EXPECT_LT(Distance(head->transform().Position(), {-9, 0, 0}), 0.5f) << "not moved";
    }
    Open(true);
    Runs(0.6);
    // The same call that was refused while the ground was locked now works, which proves the
    // refusals above weren't caused by a dead gate.
    gate->OnTriggerEnter(HeadCollider());
    ASSERT_EQ(choose->Current(), normal);
    // The rollers are no way out, nor a parked truck's body.
    for (engine::Collider* other : {normal->mZhou1Co.Get(), super->GetComponent<engine::Collider>()}) {
        // Tries a roller of the driven truck and then the body of the parked super truck. Both
        // belong to crushing trucks, yet neither is the body of the vehicle under control.
        Runs(0.6);
        gate->OnTriggerEnter(*other);
        EXPECT_EQ(choose->Current(), normal) << other->gameObject().Name();
    }
}

}  // namespace
