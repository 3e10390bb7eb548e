#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/tween/TweenFacade.h"
#include "game/core/GameRegistration.h"
#include "game/core/PoolManager.h"
#include "game/core/PrefKeys.h"
#include "game/parts/CarPartName.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartCreate.h"
#include "game/parts/CarpartStorage.h"
#include "game/parts/PlaceGrid.h"
#include "tests/game/core/GameDataFixture.h"

namespace {

using game::CarPartName;

// A content root of its own with one part resource per kind, and a storage over a (3, 2, 2) grid (6 slots a
// floor, slot i + 6 above slot i).
class CarPartStorageTest : public testsupport::GameDataFixture {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        root = std::filesystem::temp_directory_path() /
               ("gh_parts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        const std::filesystem::path dir = root / "Entities/Prefabs/CrashCar/CarPart";
        std::filesystem::create_directories(dir);
        for (const char* kind : {"Paint", "Engine", "Tire"}) {
            std::ofstream(dir / (std::string(kind) + ".prefab.json"))
                << R"({"name": ")" << kind
                << R"(", "components": [{"type": "Carpart", "fields": {"carPartName": ")" << kind
                << R"("}}]})";
        }
        engine::Resources::SetContentRoot(root.string());
        engine::Resources::ClearCache();
        GameDataFixture::SetUp();
        engine::Resources::Install(*runtime);
    }
    void TearDown() override {
        GameDataFixture::TearDown();
        engine::Resources::ClearCache();
        engine::Resources::SetContentRoot(GH_CONTENT_DIR);
        std::filesystem::remove_all(root);
    }

    /// A storage named `name` of `capacity` on a fresh object, awake once its grid and name are in place.
    game::CarpartStorage* Storage(const std::string& name = "TruckBed", int capacity = 20) {
        engine::GameObject* go = runtime->CreateObject(name);
        go->SetActive(false);
        engine::GameObject* gridGo = runtime->CreateObject("Grid", go);
        gridGo->AddComponent<game::PlaceGrid>()->SetGridSize({3, 2, 2});
        auto* storage = go->AddComponent<game::CarpartStorage>();
        storage->storageName = name;
        storage->maxStorageCapacity = capacity;
        go->SetActive(true);
        return storage;
    }
    /// A loose part of `kind` in the scene, as a belt or the crusher hands one over.
    game::Carpart* Part(CarPartName kind) {
        auto* part = runtime->CreateObject(game::CarPartNameText(kind))->AddComponent<game::Carpart>();
        part->carPartName = kind;
        return part;
    }
    /// Stores parts of the given kinds one by one, then lets them all land.
    std::vector<game::Carpart*> Fill(game::CarpartStorage* storage, const std::vector<CarPartName>& kinds) {
        std::vector<game::Carpart*> parts;
        for (CarPartName kind : kinds) {
            parts.push_back(Part(kind));
            EXPECT_TRUE(storage->TryStoreItem(parts.back(), 0));
        }
        Land();
        return parts;
    }
    void Land() { Frames(40); }
    size_t PartsInScene() { return runtime->FindObjectsOfType<game::Carpart>(true).size(); }
    static std::string Stored(const std::string& name) { return engine::Prefs::GetString(name, ""); }
    static bool Logged(const std::string& part) {
        for (const engine::LogLine& line : engine::Log::Captured())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<CarPartName> Kinds(game::CarpartStorage* storage) {
        std::vector<CarPartName> kinds;
        for (int i = 0; i < storage->SlotCount(); ++i)
            kinds.push_back(storage->ItemAt(i) ? storage->ItemAt(i)->carPartName : CarPartName::None);
        return kinds;
    }

    std::filesystem::path root;
};

TEST_F(CarPartStorageTest, PartsFlyIntoTheFirstFreeSlotsAndTheKindsAreWrittenInSlotOrder) {
    game::CarpartStorage* storage = Storage();
    EXPECT_EQ(Stored("TruckBed"), R"({"id":"TruckBed","CarPartData":[]})");
    int raised = -1;
    storage->OnItemStorageCountChanged.Connect(
        &storage->gameObject(), [&](engine::Ref<engine::GameObject>, int count) { raised = count; });
    std::vector<game::Carpart*> parts =
        Fill(storage, {CarPartName::Engine, CarPartName::Engine, CarPartName::Tire});

    EXPECT_EQ(storage->GetItemStoredCount(), 3);
    EXPECT_EQ(storage->GetEmptySlotCount(), 17);
    EXPECT_EQ(raised, 3);
    EXPECT_FALSE(storage->IsItemMoving());
    EXPECT_EQ(Stored("TruckBed"), R"({"id":"TruckBed","CarPartData":[2,2,3]})");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(storage->ItemAt(i), parts[static_cast<size_t>(i)]);
        EXPECT_EQ(parts[static_cast<size_t>(i)]->gameObject().Parent(), &storage->Grid()->gameObject());
        const engine::Vec3 d =
            parts[static_cast<size_t>(i)]->transform().LocalPosition() - storage->Grid()->GetLocalPosition(i);
        EXPECT_LT(glm::length(d), 1e-4f);
    }
}

TEST_F(CarPartStorageTest, TakingByKindTakesTheHighestSlotsAndTheColumnsAboveDrop) {
    game::CarpartStorage* storage = Storage();
    const CarPartName E = CarPartName::Engine;
    const CarPartName T = CarPartName::Tire;
    std::vector<game::Carpart*> parts = Fill(storage, {E, T, T, T, T, E, T, T, T, E, T, T});

    std::vector<game::Carpart*> taken = storage->TryGetItem(E, 2);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], parts[9]);
    EXPECT_EQ(taken[1], parts[5]);
    // Taken parts stay in the scene under the grid; the caller owns them.
    EXPECT_EQ(taken[0]->gameObject().Parent(), &storage->Grid()->gameObject());
    EXPECT_EQ(storage->GetItemStoredCount(), 10);
    // Slot 5 had slot 11 above it; slot 9 has nothing above (15 is no slot) and stays empty.
    EXPECT_EQ(storage->ItemAt(5), parts[11]);
    EXPECT_EQ(storage->ItemAt(9), nullptr);
    EXPECT_EQ(storage->ItemAt(11), nullptr);
    EXPECT_EQ(storage->ItemAt(0), parts[0]);
    Land();
    EXPECT_LT(glm::length(parts[11]->transform().LocalPosition() - storage->Grid()->GetLocalPosition(5)),
              1e-4f);
    EXPECT_EQ(Stored("TruckBed"), R"({"id":"TruckBed","CarPartData":[2,3,3,3,3,3,3,3,3,3]})");

    // More than there are: the one engine left; then none, and the out form gives no list.
    EXPECT_EQ(storage->TryGetItem(E, 5), std::vector<game::Carpart*>{parts[0]});
    std::vector<game::Carpart*> out{parts[1]};
    EXPECT_FALSE(storage->TryGetItemWithType(E, out, 1));
    EXPECT_EQ(out, std::vector<game::Carpart*>{parts[1]});
    EXPECT_TRUE(storage->TryGetItem(out, 3));
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(storage->GetItemStoredCount(), 6);
}

TEST_F(CarPartStorageTest, TheStackSettlesOnlyOnceEveryPartInFlightHasLanded) {
    game::CarpartStorage* storage = Storage();
    std::vector<game::Carpart*> parts =
        Fill(storage, {CarPartName::Paint, CarPartName::Paint, CarPartName::Paint, CarPartName::Paint,
                       CarPartName::Paint, CarPartName::Paint, CarPartName::Tire});
    // Two parts in the air; slot 0 empties under the tire of slot 6.
    game::Carpart* first = Part(CarPartName::Engine);
    game::Carpart* second = Part(CarPartName::Engine);
    ASSERT_TRUE(storage->TryStoreItem(first, 0));
    Frames(10);
    ASSERT_TRUE(storage->TryStoreItem(second, 0));
    EXPECT_EQ(storage->MovingCount(CarPartName::Engine), 2);
    ASSERT_TRUE(storage->TryGetItem(parts[0]));
    EXPECT_EQ(storage->ItemAt(0), nullptr);
    EXPECT_EQ(storage->ItemAt(6), parts[6]);

    Frames(22);  // the first has landed, the second not yet
    EXPECT_EQ(storage->MovingCount(CarPartName::Engine), 1);
    EXPECT_EQ(storage->ItemAt(0), nullptr);
    Land();
    EXPECT_FALSE(storage->IsItemMoving());
    EXPECT_EQ(storage->ItemAt(0), parts[6]);
    EXPECT_EQ(storage->GetItemStoredCount(), 8);
}

TEST_F(CarPartStorageTest, AFlightCutShortStillEndsForTheStorage) {
    game::CarpartStorage* storage = Storage();
    game::Carpart* part = Part(CarPartName::Tire);
    ASSERT_TRUE(storage->TryStoreItem(part, 0));
    runtime->Destroy(&part->gameObject());
    Frames(2);
    EXPECT_FALSE(storage->IsItemMoving());
    EXPECT_EQ(storage->GetItemStoredCount(), 0);
}

TEST_F(CarPartStorageTest, AFullStorageRefusesAPartAndLeavesItWhereItIs) {
    game::CarpartStorage* storage = Storage("TruckBed", 3);
    Fill(storage, {CarPartName::Tire, CarPartName::Tire, CarPartName::Tire});
    game::Carpart* extra = Part(CarPartName::Engine);
    engine::Log::ClearCapture();
    EXPECT_FALSE(storage->TryStoreItem(extra, 0));
    EXPECT_EQ(storage->GetItemStoredCount(), 3);
    EXPECT_FALSE(storage->IsItemMoving());
    EXPECT_EQ(extra->gameObject().Parent(), nullptr);
    bool logged = false;
    for (const engine::LogLine& line : engine::Log::Captured())
        logged = logged || line.text == "TryStoreItem fail itemBase.CanCollect:Engine";
    EXPECT_TRUE(logged);
    EXPECT_EQ(Stored("TruckBed"), R"({"id":"TruckBed","CarPartData":[3,3,3]})");
}

TEST_F(CarPartStorageTest, CreatingMorePartsThanThereIsRoomForFillsTheRoomAndMakesNoMore) {
    struct Case {
        int stored;
        int asked;
        bool result;
        int after;
    };
    const Case cases[] = {{0, 2, true, 2}, {2, 5, true, 5}, {5, 1, false, 5}};
    game::CarpartStorage* storage = Storage("TruckBed", 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_EQ(storage->GetItemStoredCount(), c.stored);
        const size_t before = PartsInScene();
        EXPECT_EQ(storage->TryCreateAndStoreItem(CarPartName::Engine, {4, 5, 6}, c.asked), c.result);
        // Each new part takes off from the given point, whatever the pool left it at.
        if (c.after > c.stored) {
            EXPECT_LT(
                glm::length(storage->ItemAt(c.after - 1)->transform().Position() - engine::Vec3(4, 5, 6)),
                1e-4f);
        }
        Land();
        EXPECT_EQ(storage->GetItemStoredCount(), c.after);
        // Nothing is made that does not find a slot.
        EXPECT_EQ(PartsInScene() - before, static_cast<size_t>(c.after - c.stored));
    }
    EXPECT_EQ(Stored("TruckBed"), R"({"id":"TruckBed","CarPartData":[2,2,2,2,2]})");
}

TEST_F(CarPartStorageTest, CleaningReturnsThePartsToThePoolAndWritesTheEmptyStack) {
    game::CarpartStorage* storage = Storage();
    ASSERT_TRUE(storage->TryCreateAndStoreItem(CarPartName::Tire, {0, 0, 0}, 3));
    Land();
    storage->TryCleanStoreItems();
    EXPECT_EQ(storage->GetItemStoredCount(), 0);
    EXPECT_EQ(game::PoolManager::Instance()->WaitingCount("Tire"), 3u);
    EXPECT_EQ(Stored("TruckBed"), R"({"id":"TruckBed","CarPartData":[]})");
}

TEST_F(CarPartStorageTest, ARestartBringsTheKindsBackPackedFromTheFirstSlot) {
    engine::Prefs::SetString("TruckBed", R"({"id":"TruckBed","CarPartData":[2,7,3,2]})");
    game::CarpartStorage* storage = Storage();
    // 7 is no part kind: skipped, and the stack stays without a gap.
    ASSERT_EQ(storage->GetItemStoredCount(), 3);
    const CarPartName expected[] = {CarPartName::Engine, CarPartName::Tire, CarPartName::Engine};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(storage->ItemAt(i), nullptr);
        EXPECT_EQ(storage->ItemAt(i)->carPartName, expected[i]);
        EXPECT_LT(glm::length(storage->ItemAt(i)->transform().LocalPosition() -
                              storage->Grid()->GetLocalPosition(i)),
                  1e-4f);
    }
    // A taken part leaves a hole in slot 1; the rebuilt stack has none.
    ASSERT_TRUE(storage->TryGetItem(storage->ItemAt(1)));
    storage->ReloadStorage();
    EXPECT_EQ(storage->GetItemStoredCount(), 2);
    EXPECT_EQ(storage->ItemAt(1)->carPartName, CarPartName::Engine);
    EXPECT_EQ(storage->SlotCount(), 2);
}

// The burst after crushing ends in the storage: with room the part is the storage's from the moment it breaks
// out (counted and in the record while it still rises, so a game that ends then keeps it) and lands in the
// first free slot; with none the part is destroyed (no pooled object is left lying in the air) and the stack
// and its record stay as they were.
TEST_F(CarPartStorageTest, APartFromCrushingLandsWhenThereIsRoomAndIsDestroyedWhenThereIsNone) {
    game::CarpartStorage* storage = Storage("TruckBed", 3);
    engine::GameObject* wreck = runtime->CreateObject("Wreck");
    wreck->transform().SetPosition({4, 0, 4});
    Fill(storage, {CarPartName::Tire, CarPartName::Tire});

    game::Carpart* fits = game::CarpartCreate::CreateCarpart(CarPartName::Engine, wreck, storage);
    ASSERT_NE(fits, nullptr);
    Frames(30);  // still rising, already the storage's
    EXPECT_GT(fits->transform().Position().y, 2.0f);
    EXPECT_EQ(storage->GetItemStoredCount(), 3);
    EXPECT_EQ(storage->ItemAt(2), fits);
    EXPECT_TRUE(storage->IsItemMoving());
    EXPECT_EQ(Stored("TruckBed"), R"({"id":"TruckBed","CarPartData":[3,3,2]})");
    Frames(40);  // jumping down into its slot: the burst's end was no landing
    EXPECT_TRUE(storage->IsItemMoving());
    Frames(30);
    EXPECT_FALSE(storage->IsItemMoving());
    EXPECT_LT(glm::length(fits->transform().LocalPosition() - storage->Grid()->GetLocalPosition(2)), 1e-4f);
    EXPECT_EQ(Stored("TruckBed"), R"({"id":"TruckBed","CarPartData":[3,3,2]})");

    const size_t before = PartsInScene();
    engine::Log::ClearCapture();
    const engine::Ref<game::Carpart> extra(
        game::CarpartCreate::CreateCarpart(CarPartName::Paint, wreck, storage));
    ASSERT_TRUE(extra);
    Frames(90);
    EXPECT_FALSE(extra);
    EXPECT_EQ(PartsInScene(), before);
    EXPECT_EQ(storage->GetItemStoredCount(), 3);
    EXPECT_FALSE(storage->IsItemMoving());
    EXPECT_TRUE(Logged("TryStoreItem fail itemBase.CanCollect:Paint"));
    EXPECT_EQ(Stored("TruckBed"), R"({"id":"TruckBed","CarPartData":[3,3,2]})");
}

// A part taken off while it still rises from the wreck (a loading zone, the super truck's bed) ends its
// flight there: the storage stops counting it as moving at once, and settles.
TEST_F(CarPartStorageTest, APartTakenWhileItRisesEndsItsFlight) {
    game::CarpartStorage* storage = Storage("TruckBed", 3);
    engine::GameObject* wreck = runtime->CreateObject("Wreck");
    game::Carpart* part = game::CarpartCreate::CreateCarpart(CarPartName::Paint, wreck, storage);
    ASSERT_NE(part, nullptr);
    Frames(20);
    ASSERT_TRUE(storage->IsItemMoving());
    const std::vector<game::Carpart*> taken = storage->TryGetItem(CarPartName::Paint, 1);
    ASSERT_EQ(taken.size(), 1u);
    engine::tween::KillTarget(&part->gameObject());
    EXPECT_FALSE(storage->IsItemMoving());
    EXPECT_EQ(storage->GetItemStoredCount(), 0);
    EXPECT_EQ(Stored("TruckBed"), R"({"id":"TruckBed","CarPartData":[]})");
    // Nothing of the cut burst comes back later to end a second flight.
    game::CarpartStorage* other = Storage("OtherBed", 3);
    ASSERT_TRUE(other->TryStoreItem(part, 0));
    Frames(10);
    EXPECT_TRUE(other->IsItemMoving());
    Frames(30);
    EXPECT_FALSE(other->IsItemMoving());
    EXPECT_EQ(other->ItemAt(0), part);
}

// What a damaged or foreign record does at start-up: it is logged, the parts it names load, and nothing the
// player had is dropped or overwritten.
TEST_F(CarPartStorageTest, ABadRecordIsLoggedAndLosesNothing) {
    const CarPartName P = CarPartName::Paint;
    const CarPartName E = CarPartName::Engine;
    const CarPartName T = CarPartName::Tire;
    struct Case {
        const char* text;
        std::vector<CarPartName> loaded;
        const char* logged;
        const char* storedAfter;  // the record once the storage has started
    };
    const Case cases[] = {
        {"{not a record", {}, "Record 'TruckBed' is not readable", R"({"id":"TruckBed","CarPartData":[]})"},
        {R"({"id":"TruckBed","CarPartData":[0,2,7,3]})",
         {E, T},
         "unknown part kind 7",
         R"({"id":"TruckBed","CarPartData":[0,2,7,3]})"},
        {R"({"id":"TruckBed","CarPartData":[2,"tire",3]})",
         {E, T},
         "found string \"tire\"; skipped",
         nullptr},
        {R"({"id":"TruckBed","CarPartData":[1,2,3,1,2]})",
         {P, E, T, P, E},
         "holds 5 parts, more than the capacity of 3",
         R"({"id":"TruckBed","CarPartData":[1,2,3,1,2]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Prefs::SetString("TruckBed", c.text);
        engine::Log::ClearCapture();
        game::CarpartStorage* storage = Storage("TruckBed", 3);
        EXPECT_EQ(Kinds(storage), c.loaded);
        EXPECT_TRUE(Logged(c.logged));
        if (c.storedAfter != nullptr) {
            EXPECT_EQ(Stored("TruckBed"), c.storedAfter);
        }
        runtime->Destroy(&storage->gameObject());
        Frames(1);
    }
    // The text that was no record is kept aside, not overwritten by the fresh one.
    EXPECT_EQ(engine::Prefs::GetString(game::PrefKeys::CorruptRecord("TruckBed"), ""), "{not a record");
    // An unknown kind of 0 is logged like any other.
    engine::Prefs::SetString("TruckBed", R"({"id":"TruckBed","CarPartData":[0]})");
    engine::Log::ClearCapture();
    EXPECT_EQ(Storage("TruckBed", 3)->GetItemStoredCount(), 0);
    EXPECT_TRUE(Logged("unknown part kind 0"));
}

// A stack above its capacity keeps every part, takes no more, and takes again once it is below capacity.
TEST_F(CarPartStorageTest, AStackAboveItsCapacityKeepsItsPartsAndRefusesMoreUntilEmptied) {
    engine::Prefs::SetString("TruckBed", R"({"id":"TruckBed","CarPartData":[1,2,3,1,2]})");
    game::CarpartStorage* storage = Storage("TruckBed", 3);
    ASSERT_EQ(storage->GetItemStoredCount(), 5);
    EXPECT_FALSE(storage->CanStoreItem(1));
    EXPECT_FALSE(storage->TryCreateAndStoreItem(CarPartName::Tire, {0, 0, 0}, 2));
    EXPECT_FALSE(storage->TryStoreItem(Part(CarPartName::Tire), 0));
    EXPECT_EQ(storage->GetItemStoredCount(), 5);

    EXPECT_EQ(storage->TryGetItem(3).size(), 3u);
    EXPECT_TRUE(storage->TryCreateAndStoreItem(CarPartName::Tire, {0, 0, 0}, 2));
    Land();
    EXPECT_EQ(storage->GetItemStoredCount(), 3);
    EXPECT_EQ(Stored("TruckBed"), R"({"id":"TruckBed","CarPartData":[1,2,3]})");
}

}  // namespace
