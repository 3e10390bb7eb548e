// The workstation cycle: which station the group sends a car to and when, the half-way status change with its
// task event, the hand-off to the out-lot at the end, the sticker a sticker station gives, and the working
// speed by level and work boost.

#include "game/stations/Building.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/PaintBuildingTemplate.h"
#include "game/config/StickerBuildingTemplate.h"
#include "game/config/WashBuildingTemplate.h"
#include "game/core/BuffManager.h"
#include "game/core/PrefKeys.h"
#include "game/stations/StickerStation.h"
#include "game/stickers/StickerControl.h"
#include "tests/game/stations/StationsFixture.h"

namespace {

using engine::Vec3;
using game::BuildingControl;
using game::CarItem;
using game::CarStatus;
using game::ParkingControl;

// Drives a station group through its whole cycle: the fixture builds a group, an in-lot, an
// out-lot and stations, and each test then steps frames and reads the state between steps. Two
// marks on a station tell where its car is. IsWorking is set as soon as a car is sent, while
// washingCarItem stays null until the car is seated. The car's status changes half-way through the
// clip, and both marks are cleared when the clip ends and the car leaves for the out-lot.
class BuildingTest : public testsupport::StationsFixture {
  protected:
    // Freezes a station's clip where it is, so it stays busy.
    static void Hold(game::Building* b) { b->animator.Get()->SetFloat("Speed", 0); }
    // Reads the same parameter that Hold sets to zero, so a held station reports 0 here until its
    // speed is set again.
    static float AnimSpeed(game::Building* b) { return b->animator.Get()->GetFloat("Speed"); }
};

/* DISPATCH */

TEST_F(BuildingTest, NoCarIsSentUntilTheOutLotHasAPlaceBeyondTheCarsInWork) {
    BuildingControl* control = Group();
    ParkingControl* in = Lot(true, 3, {-30, 0, 0});
    ParkingControl* out = Lot(false, 3, {30, 0, 0});
    Wire(control, in, out);
    game::Building* a = Station(1, CarStatus::Clean, {-5, 0, 10});
    game::Building* b = Station(2, CarStatus::Clean, {0, 0, 10});
    game::Building* c = Station(3, CarStatus::Clean, {5, 0, 10});
    Frames(1);
    // With the clips stopped, no station can finish and pass its car to the out-lot, so the counts
    // below change only through dispatch and the explicit removal.
    for (game::Building* s : {a, b, c})
        Hold(s);
    // Two of the three places are taken, which leaves room for exactly one car in work.
    const std::vector<CarItem*> waiting = Park(out, 2);
    ASSERT_EQ(out->CurrentCount, 2);

    Park(in, 2);
    // One place left in the out-lot: the first car went to the first station, the second waits.
    ASSERT_TRUE(RunUntil([&] { return a->washingCarItem.Get() != nullptr; }));
    EXPECT_TRUE(a->IsWorking);
    EXPECT_FALSE(b->IsWorking);
    EXPECT_FALSE(c->IsWorking);
    EXPECT_EQ(in->CurrentCount, 1);
    // Sixty frames are as long as the whole one-second clip at speed 1, so the second car is shown
    // to be held back by the rule and not merely late.
    Frames(60);
    EXPECT_EQ(in->CurrentCount, 1);
    // Two parked cars plus one in work make three, the out-lot's capacity, so sending another
    // could leave a finished car without a place.
    EXPECT_EQ(control->tempWorkingCount, 1);
    EXPECT_FALSE(b->IsWorking);

    // The truck takes a waiting car: the next car goes to the first idle station in list order.
    out->RemoveOnly(waiting[0]);
    // Now one car is parked and one is in work, two of three places, so one more may go. Station a
    // is still busy, which makes b the first idle one. The car leaves the in-lot's count on
    // dispatch, well before it is seated, hence the separate wait below.
    Frames(1);
    EXPECT_TRUE(b->IsWorking);
    EXPECT_FALSE(c->IsWorking);
    EXPECT_EQ(in->CurrentCount, 0);
    ASSERT_TRUE(RunUntil([&] { return b->washingCarItem.Get() != nullptr; }));
    EXPECT_EQ(b->washingCarItem.Get()->gameObject().Parent(), b->washCarParent.Get());
}

TEST_F(BuildingTest, ADisabledStationIsNeitherChosenNorCountedBusy) {
    BuildingControl* control = Group();
    ParkingControl* in = Lot(true, 2, {-30, 0, 0});
    ParkingControl* out = Lot(false, 1, {30, 0, 0});
    Wire(control, in, out);
    game::Building* a = Station(1, CarStatus::Clean, {-5, 0, 10});
    game::Building* b = Station(2, CarStatus::Clean, {0, 0, 10});
    Frames(1);
    Hold(b);
    // A station that was busy when it was switched off must not hold the out-lot's only place.
    a->IsWorking = true;
    // Switching the object off takes the station out of the group's list at once; no frame runs
    // before the size is checked.
    a->gameObject().SetActive(false);
    ASSERT_EQ(control->buildings.size(), 1u);

    Park(in, 1);
    ASSERT_TRUE(RunUntil([&] { return b->washingCarItem.Get() != nullptr; }));
    EXPECT_EQ(a->washingCarItem.Get(), nullptr);
    // Only b counts. Had a's leftover flag been counted too, the out-lot's single place would have
    // looked taken and the car would never have been sent.
    EXPECT_EQ(control->tempWorkingCount, 1);

    // Enabled again, it joins behind the others.
    a->IsWorking = false;
    a->gameObject().SetActive(true);
    ASSERT_EQ(control->buildings.size(), 2u);
    // The position matters because dispatch takes the first idle station in list order: b now
    // comes before a.
    EXPECT_EQ(control->buildings[1].Get(), a);
}

TEST_F(BuildingTest, AStationThatGoesAwayWhileItsCarDrivesThereParksTheCar) {
    BuildingControl* control = Group();
    ParkingControl* in = Lot(true, 1, {-30, 0, 0});
    ParkingControl* out = Lot(false, 1, {30, 0, 0});
    Wire(control, in, out);
    game::Building* a = Station(1, CarStatus::Clean, {-5, 0, 10});
    Frames(1);
    const std::vector<CarItem*> cars = Park(in, 1);
    ASSERT_TRUE(RunUntil([&] { return a->IsWorking; }));
    // Busy but without a seated car means the car is still on its way, which is the moment this
    // test needs for switching the station off.
    ASSERT_EQ(a->washingCarItem.Get(), nullptr);
    a->gameObject().SetActive(false);
    ASSERT_TRUE(RunUntil([&] { return out->CurrentCount == 1; }));
    // The car reaches the out-lot with its old status, since no work was done on it, and the
    // station's busy flag is released as well.
    EXPECT_EQ(cars[0]->carStatus, CarStatus::Dirty);
    EXPECT_FALSE(a->IsWorking);
}

/* THE WORK */

TEST_F(BuildingTest, HalfWayTheCarTakesTheStationsStatusAndAtTheEndDrivesToTheOutLot) {
    struct Case {
        CarStatus status;
        const char* task;
        const char* group;
        game::BuildingNames kind;
    };
    const Case cases[] = {
        {CarStatus::Clean, "WashCar", "WashFactory1", game::BuildingNames::WashFactory},
        {CarStatus::Painted, "PaintCar", "PaintedFactory1", game::BuildingNames::PaintedFactory},
        {CarStatus::Sticked, "Sticker", "StickerFactory1", game::BuildingNames::StickerFactory},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.task);
        BuildingControl* control = Group(k.group, k.kind);
        ParkingControl* in = Lot(true, 1, {-30, 0, 0});
        ParkingControl* out = Lot(false, 1, {30, 0, 0});
        Wire(control, in, out);
        game::Building* s = Station(1, k.status, {0, 0, 10});
        Frames(1);
        CarItem* car = Park(in, 1)[0];
        ASSERT_TRUE(RunUntil([&] { return s->washingCarItem.Get() == car; }));
        // Drops whatever was recorded before the work began, so the size checks below count only
        // the events of this car's stay.
        tasks.clear();
        // Seated, and the wash effect rises from the car's body.
        EXPECT_EQ(car->gameObject().Parent(), s->washCarParent.Get());
        EXPECT_NEAR(glm::length(car->transform().Position() - s->washCarParent.Get()->transform().Position()),
                    0, 1e-4f);
        engine::ParticleSystem* spray = s->washParticle.Get()->particle.Get();
        ASSERT_NE(spray, nullptr);
        EXPECT_EQ(spray->shape, engine::ParticleShape::Mesh);
        EXPECT_EQ(spray->shapeMesh.Get(), car->bodyMeshFilter.Get());
        EXPECT_NE(spray->shapeMesh.Get(), nullptr);

        // The table speed of level 1 is 1: half of the one-second clip is 30 frames.
        Frames(25);
        EXPECT_EQ(car->carStatus, CarStatus::Dirty);
        EXPECT_TRUE(tasks.empty());
        // 25 + 10 = 35 frames, past the half-way point at 30 but well short of the end at 60, so
        // the status has changed while the car is still seated.
        Frames(10);
        EXPECT_EQ(car->carStatus, k.status);
        ASSERT_EQ(tasks.size(), 1u);
        EXPECT_EQ(tasks[0].first, k.task);
        EXPECT_TRUE(s->IsWorking);
        EXPECT_EQ(car->gameObject().Parent(), s->washCarParent.Get());

        // 35 + 30 = 65 frames, past the clip's end at 60. The station is free as soon as the clip
        // ends, without waiting for the car to reach the out-lot.
        Frames(30);
        EXPECT_FALSE(s->IsWorking);
        EXPECT_EQ(s->washingCarItem.Get(), nullptr);
        ASSERT_TRUE(RunUntil([&] { return out->CurrentCount == 1; }));
        EXPECT_EQ(car->currentParkingTrigger.Get(), out);
        EXPECT_TRUE(car->IsWaitingForTransfer);
        EXPECT_EQ(car->carStatus, k.status);
        // Still one event: finishing the work and parking must not report the task a second time.
        EXPECT_EQ(tasks.size(), 1u);
    }
}

TEST_F(BuildingTest, TheCarGetsTheStickerShownWhileItIsWorkedOnAndTheStationDrawsAgain) {
    engine::Prefs::SetInt(game::PrefKeys::StickerUnlockedNo, 8);
    auto* stickers = runtime->CreateObject("StickerControl")->AddComponent<game::StickerControl>();
    BuildingControl* control = Group("StickerFactory1", game::BuildingNames::StickerFactory);
    ParkingControl* in = Lot(true, 3, {-30, 0, 0});
    ParkingControl* out = Lot(false, 3, {30, 0, 0});
    Wire(control, in, out);
    game::Building* s = Station(1, CarStatus::Sticked, {0, 0, 10});
    engine::GameObject* icon = runtime->CreateObject("Icon", &s->gameObject());
    // Starts hidden so that the check after the first frame proves the station itself turned the
    // icon on.
    icon->SetActive(false);
    auto* station = s->gameObject().AddComponent<game::StickerStation>();
    station->sprite = icon->AddComponent<engine::SpriteRenderer>();
    Frames(1);
    ASSERT_FALSE(station->GetStickerName().empty());
    EXPECT_TRUE(icon->ActiveSelf());

    std::vector<std::string> shown;
    Hold(s);
    const std::vector<CarItem*> cars = Park(in, 3);
    // Undoes Hold, which kept the clip stopped while the three cars were parked; without it no car
    // would reach the half-way point.
    s->SetSpeed(1);
    for (CarItem* car : cars) {
        ASSERT_TRUE(RunUntil([&] { return s->washingCarItem.Get() == car; }));
        // Taken while the car is seated and before it gets its sticker. The station draws a new
        // one at the end of the work, so a later read could give the next car's sticker.
        shown.push_back(station->GetStickerName());
        EXPECT_EQ(station->sprite.Get()->sprite, game::StickerControl::GetIconPath(shown.back()));
        ASSERT_TRUE(RunUntil([&] { return car->carStatus == CarStatus::Sticked; }));
        EXPECT_EQ(car->theStickerName, shown.back());
        // With more cars waiting, the station may be given its next one straight away, so an idle
        // moment might never be seen; a change of the seated car counts as the end too.
        ASSERT_TRUE(RunUntil([&] { return !s->IsWorking || s->washingCarItem.Get() != car; }));
        // Drawn again at the end, from the owned stickers.
        EXPECT_TRUE(stickers->IsStickerUnlocked(station->GetStickerName()));
        EXPECT_EQ(station->sprite.Get()->sprite,
                  game::StickerControl::GetIconPath(station->GetStickerName()));
    }
    ASSERT_TRUE(RunUntil([&] { return out->CurrentCount == 3; }));
    // Checked again after all three are parked: later draws must not alter the sticker a car
    // already carries.
    for (size_t i = 0; i < cars.size(); ++i)
        EXPECT_EQ(cars[i]->theStickerName, shown[i]);
}

/* SPEED */

TEST_F(BuildingTest, SpeedFollowsTheLevelTableAndTheWorkBoostAtOnce) {
    struct Case {
        CarStatus status;
        float (*ratio)(int level);
        const char* group;
        game::BuildingNames kind;
    };
    const Case cases[] = {
        {CarStatus::Clean, [](int l) { return game::WashBuildingTemplate::Tem(l)->speedRatio; },
         "WashFactory1", game::BuildingNames::WashFactory},
        {CarStatus::Painted, [](int l) { return game::PaintBuildingTemplate::Tem(l)->speedRatio; },
         "PaintedFactory1", game::BuildingNames::PaintedFactory},
        {CarStatus::Sticked, [](int l) { return game::StickerBuildingTemplate::Tem(l)->speedRatio; },
         "StickerFactory1", game::BuildingNames::StickerFactory},
    };
    game::BuffManager* buff = game::BuffManager::Instance();
    ASSERT_NE(buff, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.group);
        // The boost belongs to the shared BuffManager, so each kind starts by ending it; a
        // leftover boost would multiply the first expected speed by 1.5.
        buff->WorkingBoostEnd();
        Group(k.group, k.kind);
        game::Building* s = Station(1, k.status, {0, 0, 0});
        game::Building* off = Station(2, k.status, {5, 0, 0});
        Frames(1);
        const std::string name = s->buildingNameStr;
        // The level is stored under this name, so a wrong name would make the level change further
        // down miss the station.
        ASSERT_EQ(name, std::string(k.group) + ".WorkStation1");
        // Guards the level 3 check: if rows 2 and 3 were equal, a station reading the row next to
        // the right one would pass unnoticed.
        ASSERT_NE(k.ratio(2), k.ratio(3));
        // Compares the animator and the particles with the same value, because the effects must
        // keep pace with the clip.
        auto expectSpeed = [&](game::Building* b, float want) {
            EXPECT_FLOAT_EQ(AnimSpeed(b), want);
            for (const auto& p : b->allParticles)
                EXPECT_FLOAT_EQ(p.Get()->simulationSpeed, want);
        };
        expectSpeed(s, k.ratio(1));
        // Makes sure the particle loop in expectSpeed had something to check; with an empty list
        // it would pass without comparing anything.
        ASSERT_EQ(s->allParticles.size(), 1u);

        buff->SetWorkBoost();
        expectSpeed(s, k.ratio(1) * 1.5f);
        // Raising the level under the boost applies the new row times 1.5 at once.
        game::GameData::SetBuildingLevelData(name, 3);
        // No frame runs between this and the checks, so the station has to take up the new level
        // inside the event itself.
        game::GameData::OnBuildingStatusChange.Raise();
        EXPECT_EQ(s->currentLevel, 3);
        expectSpeed(s, k.ratio(3) * 1.5f);

        // A station that is off follows again once it is on.
        off->gameObject().SetActive(false);
        buff->WorkingBoostEnd();
        expectSpeed(s, k.ratio(3));
        // While off, the station misses the end of the boost and keeps the speed it had: its level
        // 1 ratio times 1.5.
        EXPECT_FLOAT_EQ(AnimSpeed(off), k.ratio(1) * 1.5f);
        off->gameObject().SetActive(true);
        // Enabling resets the animator to its defaults; the station then sets its speed again.
        expectSpeed(off, k.ratio(1));
    }
}

TEST_F(BuildingTest, ALevelWithoutATableRowLeavesTheSpeedAndSaysSo) {
    Group();
    game::Building* s = Station(1, CarStatus::Clean, {0, 0, 0});
    Frames(1);
    // The speed for level 1, kept to show that a failed lookup changes nothing, neither to zero
    // nor to another row's value.
    const float before = AnimSpeed(s);
    // Empties the captured log so that a line from the set-up cannot satisfy the search below.
    engine::Log::ClearCapture();
    game::GameData::SetBuildingLevelData(s->buildingNameStr, 40);
    game::GameData::OnBuildingStatusChange.Raise();
    EXPECT_FLOAT_EQ(AnimSpeed(s), before);
    bool logged = false;
    // Looks for part of the message only, so the level number or other wording around it does not
    // matter.
    for (const auto& line : engine::Log::Captured())
        logged = logged || line.text.find("WashBuildingTemplate row for level") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
