// The player's truck by the truck shop's level: the truck shown on creation, the swap at the truck's place
// when the level rises (the listener and the cars on the trailer going with it), and the truck pack jumping
// to the top model.

#include "game/vehicles/TruckControl.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "game/cars/CarItem.h"
#include "game/fx/Sound3D.h"
#include "game/monetization/IapManager.h"
#include "tests/game/vehicles/TruckFixture.h"

namespace {

using engine::Vec3;
using game::GameData;
using game::TruckControl;

class TruckControlTest : public vehiclestest::TruckFixture {
  protected:
    TruckControl* PlayerTruck() {
        engine::GameObject* go = Spawn("PlayerTruck", {3, 0, -4});
        return go ? go->GetComponent<TruckControl>() : nullptr;
    }
    // The one truck of the nine that is shown.
    static std::string Shown(const TruckControl* control) {
        std::string shown;
        for (const auto& truck : control->allTrucks) {
            if (truck && truck->ActiveSelf()) shown += (shown.empty() ? "" : "+") + truck->Name();
        }
        return shown;
    }
    static void SetShopLevel(int level) {
        GameData::SetBuildingLevelData("TruckShop1", level);
        GameData::OnBuildingStatusChange.Raise();
    }
};

TEST_F(TruckControlTest, ShowsTheTruckOfTheShopsLevel) {
    struct Case {
        int level;
        const char* shown;
        bool logged;
    };
    const Case cases[] = {
        {1, "Truck1", false}, {4, "Truck4", false}, {9, "Truck9", false}, {12, "Truck9", true}};
    for (const Case& c : cases) {
        engine::Log::ClearCapture();
        GameData::SetBuildingLevelData("TruckShop1", c.level);
        TruckControl* control = PlayerTruck();
        ASSERT_NE(control, nullptr);
        ASSERT_EQ(control->allTrucks.size(), 9u);
        EXPECT_EQ(Shown(control), c.shown) << c.level;
        EXPECT_EQ(control->mCurrentTruckGo->Name(), c.shown) << c.level;
        EXPECT_EQ(engine::Log::Contains("no truck for level 12"), c.logged) << c.level;
        ASSERT_NE(control->CurrentTruckHead(), nullptr);
        EXPECT_TRUE(control->CurrentTruckHead()->isControl) << c.level;
        runtime->DestroyImmediate(&control->gameObject());
    }
}

TEST_F(TruckControlTest, ALevelUpSwapsTheTruckWhereItStands) {
    TruckControl* control = PlayerTruck();
    ASSERT_NE(control, nullptr);
    Hold(StickAt(60));
    Steps(80);
    LetGo();
    Steps(1);
    game::TruckHead* oldHead = control->CurrentTruckHead();
    const Vec3 at = oldHead->transform().Position();
    const engine::Quat facing = oldHead->transform().Rotation();
    ASSERT_GT(glm::length(at - Vec3(3, 0, -4)), 5.0f);

    // A change elsewhere on the site leaves the truck alone.
    GameData::OnBuildingStatusChange.Raise();
    EXPECT_EQ(control->CurrentTruckHead(), oldHead);

    SetShopLevel(2);
    EXPECT_EQ(Shown(control), "Truck2");
    EXPECT_EQ(control->truckLevel, 2);
    game::TruckHead* head = control->CurrentTruckHead();
    ASSERT_NE(head, oldHead);
    EXPECT_TRUE(head->isControl);
    EXPECT_FALSE(oldHead->isControl);
    EXPECT_NEAR(glm::length(head->transform().Position() - at), 0, 1e-3f);
    EXPECT_NEAR(engine::math::Angle(head->transform().Rotation(), facing), 0, 0.01f);
    // The trailer hangs straight behind, where the prefab has it.
    const game::TruckTrailer* trailer = TrailerOf(control->mCurrentTruckGo.Get());
    const Vec3 behind = head->transform().InverseTransformPoint(trailer->transform().Position());
    EXPECT_NEAR(behind.x, 0, 1e-3f);
    EXPECT_LT(behind.z, -1.0f);

    // With the burst when its prefab is there; without it the swap is made all the same.
    if (engine::Resources::LoadPrefab(TruckControl::LevelUpEffect) != nullptr) {
        EXPECT_NE(head->gameObject().FindInDescendants("Effect_Moinotaur_LevelUp(Clone)"), nullptr);
    } else {
        EXPECT_TRUE(engine::Log::Contains("no effect 'Effect/Prefabs/Effect_Moinotaur_LevelUp'"));
    }

    // The new truck drives on from there.
    Hold(StickAt(0));
    Steps(30);
    EXPECT_GT(glm::length(head->transform().Position() - at), 1.0f);
}

// The shipped rigs: the cars on the trailer ride on through each level-up, in their seats, and the new
// trailer has the room its level adds.
TEST_F(TruckControlTest, TheCarsOnTheTrailerRideOnThroughALevelUp) {
    TruckControl* control = PlayerTruck();
    ASSERT_NE(control, nullptr);
    const auto car = [this](const char* name, game::CarStatus status) {
        auto* item = runtime->CreateObject(name)->AddComponent<game::CarItem>();
        item->carStatus = status;
        return item;
    };
    game::TruckTrailer* first = TrailerOf(control->mCurrentTruckGo.Get());
    game::CarItem* dirty = car("Dirty", game::CarStatus::Dirty);
    first->GetOnTruck(dirty);
    Frames(60);
    ASSERT_EQ(first->GetCarOnSeat(0), dirty);

    SetShopLevel(2);
    game::TruckTrailer* second = TrailerOf(control->mCurrentTruckGo.Get());
    ASSERT_NE(second, first);
    EXPECT_EQ(first->CurrentCount, 0);
    EXPECT_EQ(second->GetCarOnSeat(0), dirty);
    EXPECT_EQ(dirty->gameObject().Parent(), second->mStopPointList[0].Get());
    EXPECT_TRUE(dirty->gameObject().ActiveInHierarchy());
    EXPECT_EQ(second->GetEmptyCount(), 1);

    // One more aboard, still climbing on when the truck pack jumps to the top model.
    game::CarItem* clean = car("Clean", game::CarStatus::Clean);
    second->GetOnTruck(clean);
    Frames(2);
    ASSERT_TRUE(clean->IsMoving);
    game::IapManager* iap = game::IapManager::Instance();
    ASSERT_NE(iap, nullptr);
    iap->SetPurchased("com.kavro.gearhollow.goodpackage.truck");
    iap->SetStatus();
    game::TruckTrailer* top = TrailerOf(control->mCurrentTruckGo.Get());
    ASSERT_EQ(control->mCurrentTruckGo->Name(), "Truck9");
    EXPECT_EQ(second->CurrentCount, 0);
    EXPECT_EQ(top->GetCarOnSeat(0), dirty);
    EXPECT_EQ(top->GetCarOnSeat(1), clean);
    EXPECT_FALSE(clean->IsMoving);
    EXPECT_EQ(clean->gameObject().Parent(), top->mStopPointList[1].Get());
    EXPECT_EQ(top->GetEmptyCount(), top->MaxCapacity - 2);
    Frames(30);
    EXPECT_EQ(clean->gameObject().Parent(), top->mStopPointList[1].Get());
    EXPECT_EQ(clean->transform().LocalPosition(), Vec3(0, 0, 0));
}

TEST_F(TruckControlTest, ASwapWhileTheTruckIsParkedAwayKeepsItParked) {
    TruckControl* control = PlayerTruck();
    ASSERT_NE(control, nullptr);
    game::TruckHead* oldHead = control->CurrentTruckHead();
    engine::GameObject* spot = runtime->CreateObject("CrashGroundExit");
    spot->transform().SetPositionAndRotation({20, 0, 5}, engine::math::Euler({0, 45, 0}));
    oldHead->StartControl(spot);
    Steps(1);
    // The player leaves for another vehicle: tractor and trailer are put away together.
    oldHead->StopControl();
    EXPECT_FALSE(TrailerOf(control->mCurrentTruckGo.Get())->gameObject().ActiveSelf());

    SetShopLevel(3);
    EXPECT_EQ(Shown(control), "Truck3");
    game::TruckHead* head = control->CurrentTruckHead();
    ASSERT_NE(head, oldHead);
    game::TruckTrailer* trailer = TrailerOf(control->mCurrentTruckGo.Get());
    EXPECT_FALSE(head->isControl);
    EXPECT_FALSE(head->gameObject().ActiveSelf());
    EXPECT_FALSE(trailer->gameObject().ActiveSelf());
    EXPECT_NEAR(glm::length(head->transform().Position() - Vec3(20, 0, 5)), 0, 1e-3f);

    // Taken back, it drives from where it was parked with its trailer behind it.
    head->StartControl(nullptr);
    EXPECT_TRUE(head->isControl);
    EXPECT_TRUE(trailer->gameObject().ActiveInHierarchy());
    const Vec3 behind = head->transform().InverseTransformPoint(trailer->transform().Position());
    EXPECT_NEAR(behind.x, 0, 1e-3f);
    EXPECT_LT(behind.z, -1.0f);
    Hold(StickAt(45));
    Steps(25);
    EXPECT_NEAR(glm::length(head->transform().Position() - Vec3(20, 0, 5)), 0.5f * head->speed, 0.1f);
}

TEST_F(TruckControlTest, TheTruckPackJumpsToTheTopModelAtOnce) {
    GameData::SetBuildingLevelData("TruckShop1", 3);
    TruckControl* control = PlayerTruck();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(Shown(control), "Truck3");
    int changes = 0;
    engine::Connection heard = GameData::OnBuildingStatusChange.Connect([&] { ++changes; });

    game::IapManager* iap = game::IapManager::Instance();
    ASSERT_NE(iap, nullptr);
    iap->SetPurchased("com.kavro.gearhollow.goodpackage.truck");
    iap->SetStatus();
    ASSERT_TRUE(iap->IsBuyTruck());
    EXPECT_EQ(GameData::GetBuildingLevelData("TruckShop1"), TruckControl::TruckPackLevel);
    EXPECT_EQ(Shown(control), "Truck9");
    EXPECT_EQ(control->truckLevel, 9);
    EXPECT_EQ(changes, 1);

    // Owning it already, nothing moves again.
    iap->SetStatus();
    EXPECT_EQ(Shown(control), "Truck9");
    EXPECT_EQ(changes, 1);
}

TEST_F(TruckControlTest, TheListenerRidesOnTheTruckThePlayerDrives) {
    TruckControl* control = PlayerTruck();
    ASSERT_NE(control, nullptr);
    const auto ears = [] {
        const engine::AudioListener* listener = engine::AudioListener::Active();
        return listener ? &listener->gameObject() : nullptr;
    };
    game::TruckHead* first = control->CurrentTruckHead();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ears(), &first->gameObject());
    EXPECT_EQ(game::Sound3D::GetAudioListener(), &first->gameObject());

    struct Step {
        int level;
        const char* shown;
    };
    for (const Step s : {Step{2, "Truck2"}, Step{5, "Truck5"}}) {
        SetShopLevel(s.level);
        ASSERT_EQ(Shown(control), s.shown);
        game::TruckHead* head = control->CurrentTruckHead();
        EXPECT_EQ(ears(), &head->gameObject()) << s.shown;
        EXPECT_EQ(game::Sound3D::GetAudioListener(), &head->gameObject()) << s.shown;
    }

    // Out of the truck (another vehicle takes over), nothing of it listens; back in, it does again.
    game::TruckHead* head = control->CurrentTruckHead();
    head->StopControl();
    EXPECT_EQ(ears(), nullptr);
    EXPECT_EQ(game::Sound3D::GetAudioListener(), nullptr);
    head->StartControl(nullptr);
    EXPECT_EQ(ears(), &head->gameObject());
    EXPECT_EQ(game::Sound3D::GetAudioListener(), &head->gameObject());
}

}  // namespace
