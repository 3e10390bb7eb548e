#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/buildings/BuildingName.h"
#include "game/cars/CarPath.h"
#include "game/core/GameData.h"
#include "game/core/GameRegistration.h"
#include "game/factory/Belt.h"
#include "game/factory/BeltTrigger.h"
#include "game/factory/CreatedCar.h"
#include "game/factory/Factory.h"
#include "game/parking/CreateParkingControl.h"
#include "game/parts/CarPartName.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartStorage.h"
#include "game/parts/PlaceGrid.h"
#include "game/sales/CreateCarSellBuild.h"
#include "game/vehicles/CrashTruck.h"
#include "game/vehicles/JoystickControl.h"
#include "tests/game/core/GameDataFixture.h"

namespace {

using game::CarPartName;
using game::CreatedCarStatus;

// A lot that parks every car it is offered while it has room (`room` places, whatever spaces the lot has
// bought), as the factory-car shop's lot does, and says so on its count-changed event.
class FixtureLot : public game::CreateParkingControl {
  public:
    int GetEmptyCount() const override { return room - CurrentCount; }
    bool EnterTheParking(game::CreatedCar* car) override {
        if (car == nullptr || GetEmptyCount() <= 0) return false;
        parked.emplace_back(car);
        ++CurrentCount;
        OnStorageCountChange.Raise();
        return true;
    }
    void Sell() {
        --CurrentCount;
        OnStorageCountChange.Raise();
    }
    std::vector<engine::Ref<game::CreatedCar>> parked;
    int room = 0;
};

// Small pieces of the factory line built by hand: storages, short belts (a route of a few points), factories
// without animators (they run their cycle on the fixed fallback timing), and the real body resource.
class FactoryLineTest : public testsupport::GameDataFixture {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        GameDataFixture::SetUp();
        engine::Resources::Install(*runtime);
    }
    void OnRelaunch() override { engine::Resources::Install(*runtime); }

    /// A part storage of `capacity` over a (3, 4, 3) grid, awake once its grid and name are in place.
    game::CarpartStorage* Storage(const std::string& name, int capacity = 30,
                                  engine::GameObject* parent = nullptr) {
        engine::GameObject* go = runtime->CreateObject(name, parent);
        go->SetActive(false);
        runtime->CreateObject("Grid", go)->AddComponent<game::PlaceGrid>()->SetGridSize({3, 4, 3});
        auto* storage = go->AddComponent<game::CarpartStorage>();
        storage->storageName = name;
        storage->maxStorageCapacity = capacity;
        go->SetActive(true);
        return storage;
    }
    /// Fills `storage` with `n` new parts and lets them land.
    void Fill(game::CarpartStorage* storage, CarPartName kind, int n) {
        ASSERT_TRUE(storage->TryCreateAndStoreItem(kind, {0, 0, 0}, n));
        Frames(40);
    }
    /// A belt whose route runs `length` units along x from `start` (rides take length / 2 s), not yet
    /// started: the caller sets its destination first.
    game::Belt* NewBelt(const std::string& name, const engine::Vec3& start, float length = 2) {
        engine::GameObject* go = runtime->CreateObject(name);
        go->SetActive(false);
        go->transform().SetPosition(start);
        runtime->CreateObject("P0", go)->transform().SetLocalPosition({length * 0.5f, 0, 0});
        runtime->CreateObject("P1", go)->transform().SetLocalPosition({length, 0, 0});
        go->AddComponent<game::CarPath>();
        return go->AddComponent<game::Belt>();
    }
    static void Wake(engine::Component* c) { c->gameObject().SetActive(true); }
    /// A factory of `kind` over its own input storage, putting its bodies on `toBelt`; woken at once.
    game::Factory* NewFactory(const std::string& name, CarPartName kind, game::Belt* toBelt,
                              const std::string& recordKey = "") {
        engine::GameObject* go = runtime->CreateObject(name);
        go->SetActive(false);
        game::CarpartStorage* storage = Storage(name + "Storage", 30, go);
        auto* factory = go->AddComponent<game::Factory>();
        factory->recordKey = recordKey;
        factory->carPartName = kind;
        factory->carpartStorage = storage;
        factory->toBelt = toBelt;
        runtime->CreateObject("ItemRoot", go);
        factory->mItemRootGo = go->FindChild("ItemRoot");
        go->SetActive(true);
        return factory;
    }
    /// A bare body as the engine factory makes it.
    game::CreatedCar* Body() {
        engine::GameObject* go = game::CreatedCar::CreateCreatedCar("Halley", CreatedCarStatus::CarBody);
        EXPECT_NE(go, nullptr);
        return go ? go->GetComponent<game::CreatedCar>() : nullptr;
    }
    size_t Bodies() { return runtime->FindObjectsOfType<game::CreatedCar>(true).size(); }
    size_t Parts() { return runtime->FindObjectsOfType<game::Carpart>(true).size(); }
    static bool Idle(const game::Factory* f) {
        return !f->IsWorking && !f->IsAnimation && f->mCurrentCarGo.Get() == nullptr &&
               f->mNextCarGo.Get() == nullptr;
    }
    /// Runs frames until `done` holds, at most `seconds` of game time; false when it never did.
    template <typename Done>
    bool RunUntil(Done done, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

/* LOADING ZONES */

TEST_F(FactoryLineTest, AllLoadingZonesTogetherLoadOnePartEveryThirdOfASecond) {
    // One truck whose bed holds every kind, standing in all three zones at once.
    engine::GameObject* truckGo = runtime->CreateObject("CrashTruck");
    auto* truck = truckGo->AddComponent<game::CrashTruck>();
    truck->carpartStorage = Storage("CrashTruckBed", 30, truckGo);
    Fill(truck->carpartStorage.Get(), CarPartName::Engine, 8);
    Fill(truck->carpartStorage.Get(), CarPartName::Tire, 8);
    engine::GameObject* cab = runtime->CreateObject("Cab", truckGo);
    cab->SetTag("Truck");
    auto* cabCollider = cab->AddComponent<engine::BoxCollider>();

    // The paint zone finds nothing of its kind on the bed and must not hold the others back.
    const CarPartName kinds[] = {CarPartName::Paint, CarPartName::Engine, CarPartName::Tire};
    std::vector<game::BeltTrigger*> zones;
    std::vector<game::Belt*> belts;
    for (CarPartName kind : kinds) {
        game::Belt* belt = NewBelt(std::string(game::CarPartNameText(kind)) + "Belt", {0, 0, 0}, 40);
        belt->toStorage = Storage(std::string(game::CarPartNameText(kind)) + "In");
        engine::GameObject* zoneGo = runtime->CreateObject("BeltTrigger", &belt->gameObject());
        auto* zone = zoneGo->AddComponent<game::BeltTrigger>();
        zone->carPartName = kind;
        Wake(belt);
        zones.push_back(zone);
        belts.push_back(belt);
        zone->OnTriggerEnter(*cabCollider);
        EXPECT_EQ(zone->crashTruck.Get(), truck);
    }

    // Every zone asks on every fixed step for 1.5 s.
    std::vector<double> loadTimes;
    for (size_t step = 0; step < 75; ++step) {
        // The physics step reports the zones in no particular order.
        for (size_t z = 0; z < zones.size(); ++z) {
            game::BeltTrigger* zone = zones[(step + z) % zones.size()];
            const int before = zone->belt->transItemCount;
            zone->OnTriggerStay(*cabCollider);
            if (zone->belt->transItemCount > before)
                loadTimes.push_back(runtime->clock().RealtimeSinceStartup());
        }
        runtime->StepFrames(1, 0.02);
    }
    ASSERT_GE(loadTimes.size(), 4u);
    for (size_t i = 1; i < loadTimes.size(); ++i)
        EXPECT_GT(loadTimes[i] - loadTimes[i - 1], 0.3 - 1e-6) << "load " << i;
    EXPECT_EQ(belts[0]->transItemCount, 0);
    EXPECT_GT(belts[1]->transItemCount, 0);
    EXPECT_GT(belts[2]->transItemCount, 0);
    EXPECT_EQ(truck->Storage()->GetItemStoredCount(),
              16 - belts[1]->transItemCount - belts[2]->transItemCount);
}

TEST_F(FactoryLineTest, ALoadingZoneLoadsNothingWhenItsBeltCannotTakeParts) {
    struct Case {
        const char* name;
        bool paused;
        const char* building;  // the belt's building, not built
        bool truckInZone;
        bool steering;  // the player holds the stick
    };
    const Case cases[] = {
        {"paused belt", true, "", true, false},
        {"belt not built", false, "CrashFactory2.WorkStation1", true, false},
        {"no truck", false, "", false, false},
        {"truck still driving", false, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* truckGo = runtime->CreateObject(std::string("Truck ") + c.name);
        auto* truck = truckGo->AddComponent<game::CrashTruck>();
        truck->carpartStorage = Storage(std::string("Bed ") + c.name, 30, truckGo);
        Fill(truck->carpartStorage.Get(), CarPartName::Engine, 3);
        game::Belt* belt = NewBelt(std::string("Belt ") + c.name, {0, 0, 0});
        belt->toStorage = Storage(std::string("In ") + c.name);
        belt->buildingName = c.building;
        auto* zone =
            runtime->CreateObject("BeltTrigger", &belt->gameObject())->AddComponent<game::BeltTrigger>();
        zone->carPartName = CarPartName::Engine;
        Wake(belt);
        if (c.paused) belt->BeltPause();
        if (c.truckInZone) zone->crashTruck = truck;
        auto* stick = runtime->CreateObject("Joystick")->AddComponent<game::JoystickControl>();
        stick->IsTouching = c.steering;
        zone->joystickControl = stick;
        Frames(30);  // past any earlier load's throttle
        EXPECT_FALSE(zone->TryLoad());
        EXPECT_EQ(truck->Storage()->GetItemStoredCount(), 3);
        EXPECT_EQ(belt->transItemCount, 0);
        if (c.steering) {
            stick->IsTouching = false;
            EXPECT_TRUE(zone->TryLoad());
            EXPECT_EQ(belt->transItemCount, 1);
        }
    }
}

/* FACTORIES */

TEST_F(FactoryLineTest, TheEngineFactoryWaitsForItsTenthEngineAndMakesOneBodyFromAllTen) {
    game::Belt* out = NewBelt("BodyBelt1", {0, 0, 0});
    game::Factory* tires = NewFactory("Tires", CarPartName::Tire, nullptr);
    out->toFactory = tires;
    Wake(out);
    game::Factory* engines = NewFactory("Engines", CarPartName::Engine, out);
    game::CarpartStorage* in = engines->carpartStorage.Get();

    Fill(in, CarPartName::Engine, 9);
    Frames(120);
    EXPECT_TRUE(Idle(engines));
    EXPECT_EQ(in->GetItemStoredCount(), 9);
    EXPECT_EQ(Bodies(), 0u);
    EXPECT_EQ(engines->CountText(), "9/10");

    Fill(in, CarPartName::Engine, 1);
    EXPECT_TRUE(engines->IsWorking);
    EXPECT_EQ(in->GetItemStoredCount(), 0);
    EXPECT_EQ(Bodies(), 1u);
    EXPECT_EQ(engines->CountText(), "0/10");
    // The ten engines went back to the pool: none is left active in the scene.
    for (game::Carpart* part : runtime->FindObjectsOfType<game::Carpart>(false))
        EXPECT_NE(part->carPartName, CarPartName::Engine);

    // The body comes out bare and rides to the tire factory, which has no tires and keeps it waiting.
    ASSERT_TRUE(RunUntil([&] { return out->HeldItem() != nullptr; }));
    EXPECT_TRUE(Idle(engines));
    EXPECT_EQ(Bodies(), 1u);
    game::CreatedCar* body = out->HeldItem()->GetComponent<game::CreatedCar>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mCarStatus, CreatedCarStatus::CarBody);
    EXPECT_TRUE(body->gameObject().ActiveSelf());
    EXPECT_TRUE(Idle(tires));
}

TEST_F(FactoryLineTest, TheTireFactoryWorksOnlyOnABodyAndTakesTenTiresForIt) {
    game::Belt* in = NewBelt("BodyBelt1", {0, 0, 0});
    game::Belt* out = NewBelt("BodyBelt2", {0, 0, 0});
    game::Factory* paint = NewFactory("Paint", CarPartName::Paint, nullptr);
    out->toFactory = paint;
    Wake(out);
    game::Factory* tires = NewFactory("Tires", CarPartName::Tire, out);
    in->toFactory = tires;
    Wake(in);
    Fill(tires->carpartStorage.Get(), CarPartName::Tire, 25);
    Frames(180);
    EXPECT_TRUE(Idle(tires));
    EXPECT_EQ(tires->carpartStorage.Get()->GetItemStoredCount(), 25);

    game::CreatedCar* body = Body();
    in->Trans(&body->gameObject(), false);
    ASSERT_TRUE(RunUntil([&] { return tires->IsWorking; }));
    EXPECT_EQ(tires->mCurrentCarGo.Get(), &body->gameObject());
    EXPECT_EQ(tires->carpartStorage.Get()->GetItemStoredCount(), 15);

    ASSERT_TRUE(RunUntil([&] { return out->HeldItem() == &body->gameObject(); }));
    EXPECT_EQ(body->mCarStatus, CreatedCarStatus::AddTyre);
    Frames(120);
    EXPECT_TRUE(Idle(tires));
    EXPECT_EQ(tires->carpartStorage.Get()->GetItemStoredCount(), 15);
    EXPECT_EQ(tires->CountText(), "15/10");
}

TEST_F(FactoryLineTest, ABodyArrivingAtABusyFactoryPausesItsBeltUntilTheFactoryTakesIt) {
    game::Belt* in = NewBelt("BodyBelt1", {0, 0, 0});
    game::Belt* out = NewBelt("BodyBelt2", {20, 0, 0}, 40);  // long: the first body is still riding
    game::Factory* paint = NewFactory("Paint", CarPartName::Paint, nullptr);
    out->toFactory = paint;
    Wake(out);
    game::Factory* tires = NewFactory("Tires", CarPartName::Tire, out);
    in->toFactory = tires;
    Wake(in);
    Fill(tires->carpartStorage.Get(), CarPartName::Tire, 20);

    game::CreatedCar* first = Body();
    in->Trans(&first->gameObject(), false);
    ASSERT_TRUE(RunUntil([&] { return tires->IsWorking; }));
    game::CreatedCar* second = Body();
    in->Trans(&second->gameObject(), false);
    ASSERT_TRUE(RunUntil([&] { return in->isBeltPause; }));
    EXPECT_EQ(in->HeldItem(), &second->gameObject());
    EXPECT_EQ(tires->mCurrentCarGo.Get(), &first->gameObject());

    // The moment the first body has left and the cycle is over, the held one goes in.
    ASSERT_TRUE(RunUntil([&] { return !in->isBeltPause; }));
    EXPECT_EQ(in->HeldItem(), nullptr);
    EXPECT_EQ(tires->mCurrentCarGo.Get(), &second->gameObject());
    EXPECT_TRUE(tires->IsWorking);
    EXPECT_EQ(tires->carpartStorage.Get()->GetItemStoredCount(), 0);
    EXPECT_EQ(out->transItemCount, 1);
}

TEST_F(FactoryLineTest, APausedOutputBeltKeepsTheFinishedBodyInsideAndNoCycleStartsUntilItLeft) {
    game::Belt* out = NewBelt("BodyBelt1", {0, 0, 0});
    game::Factory* tires = NewFactory("Tires", CarPartName::Tire, nullptr);
    out->toFactory = tires;
    Wake(out);
    game::Factory* engines = NewFactory("Engines", CarPartName::Engine, out);
    Fill(engines->carpartStorage.Get(), CarPartName::Engine, 30);

    // The first body waits at the end of the belt (no tires); the second is finished inside the factory.
    ASSERT_TRUE(RunUntil([&] { return out->isBeltPause && !engines->IsWorking && !engines->IsAnimation; }));
    Frames(300);
    EXPECT_NE(out->HeldItem(), nullptr);
    EXPECT_NE(engines->mCurrentCarGo.Get(), nullptr);
    EXPECT_NE(engines->mCurrentCarGo.Get(), out->HeldItem());
    EXPECT_FALSE(engines->IsWorking);
    EXPECT_EQ(engines->carpartStorage.Get()->GetItemStoredCount(), 10);
    EXPECT_EQ(Bodies(), 2u);
    engine::GameObject* second = engines->mCurrentCarGo.Get();
    EXPECT_TRUE(second->IsChildOf(&engines->gameObject()));

    // Tires arrive: the tire factory takes the first body, the second leaves, the third cycle starts.
    Fill(tires->carpartStorage.Get(), CarPartName::Tire, 10);
    EXPECT_FALSE(out->isBeltPause);
    EXPECT_TRUE(tires->IsWorking);
    EXPECT_EQ(out->transItemCount, 1);
    EXPECT_FALSE(second->IsChildOf(&engines->gameObject()));
    EXPECT_TRUE(engines->IsWorking);
    EXPECT_EQ(engines->carpartStorage.Get()->GetItemStoredCount(), 0);
    EXPECT_EQ(Bodies(), 3u);
}

TEST_F(FactoryLineTest, AFactoryFreedByItsOutputBeltLetsTheBodyWaitingInFrontIn) {
    // Paint has no paint: the body on the last body belt waits, the tire factory keeps its finished body, and
    // a third body waits on the belt in front of the tire factory, which has tires enough for it.
    game::Belt* toTires = NewBelt("BodyBelt1", {0, 0, 0});
    game::Belt* toPaint = NewBelt("BodyBelt2", {0, 0, 0});
    game::Belt* toShop = NewBelt("CarBeltToShop", {0, 0, 0});
    game::Factory* paint = NewFactory("Paint", CarPartName::Paint, toShop);
    toPaint->toFactory = paint;
    Wake(toPaint);
    game::Factory* tires = NewFactory("Tires", CarPartName::Tire, toPaint);
    toTires->toFactory = tires;
    Wake(toTires);
    Fill(tires->carpartStorage.Get(), CarPartName::Tire, 30);
    std::vector<game::CreatedCar*> bodies;
    for (int i = 0; i < 3; ++i) {
        bodies.push_back(Body());
        toTires->Trans(&bodies.back()->gameObject(), false);
        ASSERT_TRUE(RunUntil([&] { return toTires->transItemCount == 0; }));
        ASSERT_TRUE(RunUntil([&] { return !tires->IsAnimation; }));
    }
    ASSERT_EQ(toPaint->HeldItem(), &bodies[0]->gameObject());
    ASSERT_EQ(tires->mCurrentCarGo.Get(), &bodies[1]->gameObject());
    ASSERT_EQ(toTires->HeldItem(), &bodies[2]->gameObject());

    // Paint arrives: the paint factory takes the first body, the tire factory hands on the second, and the
    // third goes into the tire factory at once, with no further tire delivery needed.
    Fill(paint->carpartStorage.Get(), CarPartName::Paint, 10);
    EXPECT_EQ(paint->mCurrentCarGo.Get(), &bodies[0]->gameObject());
    EXPECT_EQ(toPaint->transItemCount, 1);
    EXPECT_EQ(toTires->HeldItem(), nullptr);
    EXPECT_FALSE(toTires->isBeltPause);
    EXPECT_EQ(tires->mCurrentCarGo.Get(), &bodies[2]->gameObject());
    EXPECT_TRUE(tires->IsWorking);
}

TEST_F(FactoryLineTest, AnOutputBeltBackBeforeTheCycleEndsStillGetsTheBodyKeptInside) {
    game::Belt* toTires = NewBelt("BodyBelt1", {0, 0, 0});
    game::Belt* toPaint = NewBelt("BodyBelt2", {0, 0, 0});
    game::Factory* paint = NewFactory("Paint", CarPartName::Paint, nullptr);
    toPaint->toFactory = paint;
    Wake(toPaint);
    game::Factory* tires = NewFactory("Tires", CarPartName::Tire, toPaint);
    toTires->toFactory = tires;
    Wake(toTires);
    Fill(tires->carpartStorage.Get(), CarPartName::Tire, 20);
    game::CreatedCar* first = Body();
    toTires->Trans(&first->gameObject(), false);
    ASSERT_TRUE(RunUntil([&] { return toPaint->HeldItem() == &first->gameObject(); }));
    game::CreatedCar* second = Body();
    toTires->Trans(&second->gameObject(), false);
    // The cycle's work is over (the body kept: the belt is paused) but its clip still plays.
    ASSERT_TRUE(
        RunUntil([&] { return tires->IsAnimation && !tires->IsWorking && tires->mCurrentCarGo.Get(); }));

    ASSERT_TRUE(paint->carpartStorage.Get()->TryCreateAndStoreItem(CarPartName::Paint, {0, 0, 0}, 10));
    EXPECT_FALSE(toPaint->isBeltPause);
    EXPECT_EQ(tires->mCurrentCarGo.Get(), &second->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !tires->IsAnimation; }, 1));
    EXPECT_EQ(tires->mCurrentCarGo.Get(), nullptr);
    EXPECT_EQ(toPaint->transItemCount, 1);
}

TEST_F(FactoryLineTest, AFactoryWorksOnlyOnceItsBuildingIsBuilt) {
    game::Belt* out = NewBelt("BodyBelt1", {10, 0, 0});
    game::Factory* tires = NewFactory("Tires", CarPartName::Tire, nullptr);
    out->toFactory = tires;
    Wake(out);
    engine::GameObject* go = runtime->CreateObject("CrashFactory2");
    go->SetActive(false);
    auto* name = go->AddComponent<game::BuildingName>();
    name->mBuildingName = game::BuildingNames::CrashFactory;
    name->mBuildType = game::BuildingTypes::Factory;
    name->no = 2;
    auto* engines = go->AddComponent<game::Factory>();
    engines->carPartName = CarPartName::Engine;
    engines->carpartStorage = Storage("CrashFactory2Storage", 30, go);
    engines->toBelt = out;
    go->SetActive(true);
    Fill(engines->carpartStorage.Get(), CarPartName::Engine, 12);
    EXPECT_TRUE(Idle(engines));

    game::GameData::SetBuildingData("CrashFactory2", game::BuildingStatus::Builded, true);
    game::GameData::OnBuildingStatusChange.Raise();
    EXPECT_TRUE(engines->IsWorking);
    EXPECT_EQ(engines->carpartStorage.Get()->GetItemStoredCount(), 2);
}

/* BELT ENDS */

TEST_F(FactoryLineTest, APartReachingAFullStorageWaitsAtTheBeltEndUntilThereIsRoom) {
    game::Belt* belt = NewBelt("EngineBelt", {0, 0, 0});
    game::CarpartStorage* in = Storage("EnginesIn", 2);
    belt->toStorage = in;
    Wake(belt);
    Fill(in, CarPartName::Engine, 2);
    game::CarpartStorage* bed = Storage("Bed");
    Fill(bed, CarPartName::Engine, 2);
    const size_t parts = Parts();

    std::vector<game::Carpart*> taken = bed->TryGetItem(CarPartName::Engine, 2);
    belt->Trans(&taken[0]->gameObject(), true);
    belt->Trans(&taken[1]->gameObject(), true);
    ASSERT_TRUE(RunUntil([&] { return belt->isBeltPause; }));
    EXPECT_EQ(belt->HeldItem(), &taken[0]->gameObject());
    EXPECT_TRUE(engine::Log::Contains("TryStoreItem fail itemBase.CanCollect:Engine"));
    // Nothing more arrives while the belt waits: the second part is frozen on the way.
    Frames(120);
    EXPECT_EQ(belt->transItemCount, 1);
    EXPECT_EQ(in->GetItemStoredCount(), 2);
    EXPECT_EQ(Parts(), parts);

    // The factory takes one: the waiting part goes in, the belt runs on, and the next part waits in turn.
    for (game::Carpart* p : in->TryGetItem(CarPartName::Engine, 1))
        p->Recycle();
    EXPECT_EQ(belt->HeldItem(), nullptr);
    EXPECT_EQ(in->GetItemStoredCount(), 2);
    EXPECT_TRUE(taken[0]->gameObject().IsChildOf(&in->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return belt->HeldItem() == &taken[1]->gameObject(); }));
    EXPECT_TRUE(taken[1]->gameObject().ActiveInHierarchy());
    EXPECT_EQ(belt->transItemCount, 0);
}

TEST_F(FactoryLineTest, TheLastBeltParksFinishedCarsAndHoldsOneWhileTheLotIsFull) {
    engine::GameObject* shopGo = runtime->CreateObject("Sold2");
    auto* lot = runtime->CreateObject("Sold2ParkingIn", shopGo)->AddComponent<FixtureLot>();
    lot->room = 2;
    auto* shop = shopGo->AddComponent<game::CreateCarSellBuild>();
    shop->parkingTrigger = lot;
    game::Belt* belt = NewBelt("CarBeltToShop", {0, 0, 0});
    belt->createCarSell = shop;
    Wake(belt);

    std::vector<game::CreatedCar*> cars;
    for (int i = 0; i < 3; ++i) {
        cars.push_back(Body());
        belt->Trans(&cars.back()->gameObject(), false);
        ASSERT_TRUE(RunUntil([&] { return belt->transItemCount == 0; }));
    }
    ASSERT_EQ(lot->parked.size(), 2u);
    EXPECT_EQ(belt->HeldItem(), &cars[2]->gameObject());
    EXPECT_TRUE(belt->isBeltPause);

    // A count change with the lot still full changes nothing; a sale makes room and the car parks.
    lot->OnStorageCountChange.Raise();
    EXPECT_EQ(belt->HeldItem(), &cars[2]->gameObject());
    lot->Sell();
    EXPECT_EQ(belt->HeldItem(), nullptr);
    EXPECT_FALSE(belt->isBeltPause);
    ASSERT_EQ(lot->parked.size(), 3u);
    EXPECT_EQ(lot->parked[2].Get(), cars[2]);
}

TEST_F(FactoryLineTest, AQuitLosesNothingOnTheBeltsOrInTheFactories) {
    // Engines ride a part belt into the engine factory's stack; the factory works on a body; a quit comes.
    auto build = [this](game::Belt*& partBelt, game::Factory*& engines, game::Belt*& out) {
        out = NewBelt("BodyBelt1", {0, 0, 0});
        out->recordKey = "TestBodyBelt1";
        game::Factory* tires = NewFactory("Tires", CarPartName::Tire, nullptr);
        out->toFactory = tires;
        Wake(out);
        engines = NewFactory("Engines", CarPartName::Engine, out, "TestEngineBodies");
        partBelt = NewBelt("EngineBelt", {0, 0, -10}, 6);
        partBelt->recordKey = "TestEngineBelt";
        partBelt->toStorage = engines->carpartStorage;
        Wake(partBelt);
    };
    game::Belt* partBelt = nullptr;
    game::Factory* engines = nullptr;
    game::Belt* out = nullptr;
    build(partBelt, engines, out);
    Fill(engines->carpartStorage.Get(), CarPartName::Engine, 12);
    ASSERT_TRUE(engines->IsWorking);
    game::CarpartStorage* bed = Storage("Bed");
    Fill(bed, CarPartName::Engine, 3);
    for (game::Carpart* part : bed->TryGetItem(CarPartName::Engine, 3))
        partBelt->Trans(&part->gameObject(), false);
    Frames(30);
    ASSERT_EQ(partBelt->transItemCount, 3);
    ASSERT_TRUE(engines->IsWorking);

    Relaunch(engine::Date{2026, 3, 15});
    build(partBelt, engines, out);
    Frames(1);
    // The body whose engines were taken comes back finished and leaves at once; the riding parts ride again.
    EXPECT_EQ(Bodies(), 1u);
    EXPECT_EQ(engines->mCurrentCarGo.Get(), nullptr);
    EXPECT_EQ(out->transItemCount, 1);
    EXPECT_EQ(partBelt->transItemCount, 3);
    EXPECT_EQ(engines->carpartStorage.Get()->GetItemStoredCount(), 2);
    ASSERT_TRUE(RunUntil([&] { return partBelt->transItemCount == 0 && out->HeldItem() != nullptr; }));
    EXPECT_EQ(engines->carpartStorage.Get()->GetItemStoredCount(), 5);
    EXPECT_EQ(out->HeldItem()->GetComponent<game::CreatedCar>()->mCarStatus, CreatedCarStatus::CarBody);

    // A second quit finds the body still waiting at the belt's end, once.
    Relaunch(engine::Date{2026, 3, 16});
    build(partBelt, engines, out);
    ASSERT_TRUE(RunUntil([&] { return out->HeldItem() != nullptr; }));
    EXPECT_EQ(Bodies(), 1u);
    EXPECT_EQ(engines->carpartStorage.Get()->GetItemStoredCount(), 5);
}

// Parts that were riding into a stack when the game ended, woken in the scene's order: the belt first, its
// route (a child with its own CarPath) after it, the stack last. The stack keeps what it held, and the parts
// ride again from the belt's start before they land on it.
TEST_F(FactoryLineTest, PartsRidingIntoAStackAtAQuitRideAgainAndTheStackKeepsItsParts) {
    engine::Prefs::SetString("TestStack", R"({"id":"TestStack","CarPartData":[3,3,3,3,3]})");
    engine::Prefs::SetString("TestTireBelt", R"({"id":"TestTireBelt","Items":[3,3]})");
    engine::GameObject* stackGo = runtime->CreateObject("Stack");
    stackGo->SetActive(false);
    runtime->CreateObject("Grid", stackGo)->AddComponent<game::PlaceGrid>()->SetGridSize({3, 4, 3});
    auto* stack = stackGo->AddComponent<game::CarpartStorage>();
    stack->storageName = "TestStack";
    stack->maxStorageCapacity = 30;
    engine::GameObject* beltGo = runtime->CreateObject("TireBelt");
    beltGo->SetActive(false);
    engine::GameObject* route = runtime->CreateObject("Route", beltGo);
    runtime->CreateObject("P0", route)->transform().SetLocalPosition({4, 0, 0});
    auto* belt = beltGo->AddComponent<game::Belt>();
    belt->carPath = route->AddComponent<game::CarPath>();
    belt->recordKey = "TestTireBelt";
    belt->toStorage = stack;
    beltGo->SetActive(true);
    stackGo->SetActive(true);
    Frames(1);
    EXPECT_EQ(stack->GetItemStoredCount(), 5);
    EXPECT_EQ(belt->transItemCount, 2);
    EXPECT_EQ(engine::Prefs::GetString("TestStack", ""), R"({"id":"TestStack","CarPartData":[3,3,3,3,3]})");
    ASSERT_TRUE(RunUntil([&] { return belt->transItemCount == 0 && !stack->IsItemMoving(); }));
    EXPECT_EQ(stack->GetItemStoredCount(), 7);
    EXPECT_EQ(engine::Prefs::GetString("TestStack", ""),
              R"({"id":"TestStack","CarPartData":[3,3,3,3,3,3,3]})");
    EXPECT_EQ(engine::Prefs::GetString("TestTireBelt", ""), R"({"id":"TestTireBelt","Items":[]})");
}

/* THE CAR'S LOOKS */

TEST_F(FactoryLineTest, EachStageShowsItsLookAndARestoredFinishedCarLooksFinished) {
    struct Case {
        CreatedCarStatus status;
        bool atStage;  // brought back from the store with every earlier stage
        bool wheels;
        float bodyY;
        bool painted;
    };
    const Case cases[] = {
        {CreatedCarStatus::CarBody, false, false, game::CreatedCar::BodyLowY, false},
        {CreatedCarStatus::AddTyre, false, true, game::CreatedCar::BodyHighY, false},
        {CreatedCarStatus::Done, false, true, game::CreatedCar::BodyHighY, true},
        {CreatedCarStatus::AddTyre, true, true, game::CreatedCar::BodyHighY, false},
        {CreatedCarStatus::Paint, true, true, game::CreatedCar::BodyHighY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.status)) + (c.atStage ? " at stage" : ""));
        engine::GameObject* go = c.atStage ? game::CreatedCar::CreateAtStage(c.status)
                                           : game::CreatedCar::CreateCreatedCar("Halley", c.status);
        ASSERT_NE(go, nullptr);
        auto* car = go->GetComponent<game::CreatedCar>();
        EXPECT_EQ(car->mCarStatus, c.status);
        ASSERT_EQ(car->mWheelGoList.size(), 4u);
        for (const auto& wheel : car->mWheelGoList) {
            ASSERT_NE(wheel.Get(), nullptr);
            EXPECT_EQ(wheel.Get()->ActiveSelf(), c.wheels);
            if (c.wheels) {
                EXPECT_EQ(wheel.Get()->transform().LocalScale(), engine::Vec3(1, 1, 1));
            }
        }
        ASSERT_NE(car->mBodyGo.Get(), nullptr);
        EXPECT_FLOAT_EQ(car->mBodyGo.Get()->transform().LocalPosition().y, c.bodyY);
        ASSERT_NE(car->mBodyRenderer.Get(), nullptr);
        const engine::Color primer{0.62f, 0.63f, 0.65f, 1};
        EXPECT_EQ(car->mBodyRenderer.Get()->color == primer, !c.painted);
    }
}

TEST_F(FactoryLineTest, WheelsGrowInAndTheBodyRisesWhenAnimated) {
    game::CreatedCar* car = Body();
    car->ChangeCarStatus(CreatedCarStatus::AddTyre, true);
    engine::GameObject* wheel = car->mWheelGoList[0].Get();
    EXPECT_TRUE(wheel->ActiveSelf());
    EXPECT_LT(wheel->transform().LocalScale().x, 0.01f);
    Frames(40);
    EXPECT_NEAR(wheel->transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(car->mBodyGo.Get()->transform().LocalPosition().y, game::CreatedCar::BodyHighY, 1e-4f);

    // A missing paint leaves the body as it was, and says why.
    car->mColorMaterial = "Entities/Prefabs/CrashCar/beltcar/NoSuchPaint";
    const engine::Color before = car->mBodyRenderer.Get()->color;
    car->ChangeCarStatus(CreatedCarStatus::Paint, true);
    EXPECT_EQ(car->mBodyRenderer.Get()->color, before);
    EXPECT_TRUE(engine::Log::Contains("NoSuchPaint"));
}

}  // namespace
