/*
 * Drives the standing, advert-granted and racing tow trucks through whole trips in a built scene,
 * stepping frames and reading their state. A trip shows in the flags: IsMovingOut holds from
 * departure until the truck is home, IsMovingOutStop marks a halt at the drop point, and
 * IsMovingBack the drive home. The trucks and the wreck pile meet in the pile's free places, so a
 * test builds the pile first, and opening the ground is what lets trips begin. The last test
 * leaves the hand-made scene and measures the shipped prefabs instead.
 */
#include "game/crash/CollectCrashCarTruck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/TansyUtils.h"
#include "game/crash/RacingCollectCrashCarTruck.h"
#include "game/crash/RewardCollectCrashCarControl.h"
#include "game/crash/RewardCollectCrashCarTruck.h"
#include "game/monetization/IapManager.h"
#include "game/platform/QZApplication.h"
#include "tests/game/crash/CrashFixture.h"

namespace {

using game::CrashedCar;

// A rewarded advert that is ready and is watched on the next frame.
class CrashAdApp : public game::QZApplication {
  public:
    bool IsIncentivizedAdAvailableForTag(const std::string&) override { return true; }
    void ShowIncentivizedAdForTag(const std::string& tag, std::function<void(bool)> completed,
                                  float) override {
        // The tag is kept at the moment of showing, so a test can tell how many adverts were
        // started as well as which.
        tags.push_back(tag);
        // Completion waits for the next frame instead of running inside the call, so a caller sees
        // the advert as pending first. The callback is captured by copy because the parameter is
        // gone by then.
        engine::Runtime::Current()->scheduler().NextFrame(this, [completed] { completed(true); });
    }
    void ShowIncentivizedAdForTag(const std::string& tag, std::function<void(bool)> completed) override {
        // Both overloads end in the same place, so a test needn't care which one the offer calls.
        ShowIncentivizedAdForTag(tag, std::move(completed), 2);
    }
    std::vector<std::string> tags;
};

class TowTruckTest : public crashtest::CrashFixture {
  protected:
    /// The advert-granted truck parked at (40, 0, 20) by its offer, driving to the run and home again on
    /// short paths.
    void MakeRewardTruck() {
        app = runtime->CreateObject("App")->AddComponent<CrashAdApp>();
        app->IsRewardedVideoAvailable = true;
        engine::GameObject* stand =
            Make("RewardCollectCrashCarControl", nullptr, {40, 0, 20},
                 [](engine::GameObject& go) { go.AddComponent<game::RewardCollectCrashCarControl>(); });
        offer = stand->GetComponent<game::RewardCollectCrashCarControl>();
        engine::GameObject* offerGo = Make("Offer", stand, {34, 0, 20});
        game::CarPath* in = MakePath("RewardIn", {30, 0, 8}, {{20, 0, 8}, {8, 0, 8}});
        game::CarPath* out = MakePath("RewardOut", {8, 0, 8}, {{0, 0, 8}, {-10, 0, 8}});
        game::CarPath* start = MakePath("RewardStart", {40, 0, 20}, {{44, 0, 20}, {46, 0, 18}});
        game::CarPath* end = MakePath("RewardEnd", {8, 0, 8}, {{20, 0, 16}, {40, 0, 20}});
        engine::GameObject* go =
            Make("RewardCollectCrashCarTruck", stand, {40, 0, 20}, [&](engine::GameObject& t) {
                engine::GameObject* point = runtime->CreateObject("CarPoint");
                point->SetParent(&t, false);
                engine::GameObject* progress = runtime->CreateObject("Progress");
                progress->SetParent(&t, false);
                // The progress display starts hidden, so finding it active later would mean the
                // truck had switched it on.
                progress->SetActive(false);
                auto* c = t.AddComponent<game::RewardCollectCrashCarTruck>();
                c->moveInPath = in;
                c->moveOutPath = out;
                c->StartPath = start;
                c->EndPath = end;
                c->mCarParentPointTrans = point;
                c->mProgressGo = progress;
                // This takes whatever pile the fixture holds now, so MakePile has to be called
                // before MakeRewardTruck.
                c->crashedCarStorage = pile;
            });
        reward = go->GetComponent<game::RewardCollectCrashCarTruck>();
        // The offer has to exist first because the truck is its child, so the links from the offer
        // to the truck and to the sign can only be filled in here, before the test runs a frame.
        offer->mRewardAutoCollectCar = reward;
        offer->mRewardGo = offerGo;
    }

    // These three stay null until MakeRewardTruck has run; the tests for the other trucks leave
    // them so.
    CrashAdApp* app = nullptr;
    game::RewardCollectCrashCarControl* offer = nullptr;
    game::RewardCollectCrashCarTruck* reward = nullptr;
};

TEST_F(TowTruckTest, TheStandingTruckDrivesOnceTheGroundIsOpenWithOneWreckFiveSecondsAfterEachReturn) {
    MakePile();
    auto* truck = MakeTowTruck<game::CollectCrashCarTruck>("CollectCrashCarTruck");
    // Ten seconds on closed ground must leave no trace: no trip, a hidden truck and no wreck
    // spawned in advance.
    RunFor(10);
    EXPECT_FALSE(truck->IsMovingOut);
    EXPECT_FALSE(truck->mRootGo->ActiveSelf());
    EXPECT_EQ(LiveWrecks(), 0u);

    Open();
    // One frame is enough, so the first trip doesn't wait for the interval that separates later
    // ones.
    Frames(1);
    ASSERT_TRUE(truck->IsMovingOut);
    EXPECT_TRUE(truck->mRootGo->ActiveSelf());
    ASSERT_EQ(truck->Cargo().size(), 1u);
    EXPECT_TRUE(truck->Cargo()[0]->isTransStatus);
    EXPECT_EQ(truck->Cargo()[0]->gameObject().Parent(), truck->mCarParentPointTrans.Get());

    std::vector<double> starts;
    std::vector<double> returns;
    // The truck is stepped one frame at a time so that both edges of IsMovingOut are caught. It is
    // already out when the loop begins, so the first edge recorded is a return. Each starts[i]
    // therefore follows returns[i], and returns is at least as long as starts, which keeps the
    // shared index below in range.
    for (int i = 0; i < 60 * 25; ++i) {
        const bool wasOut = truck->IsMovingOut;
        Frames(1);
        if (!wasOut && truck->IsMovingOut) starts.push_back(Now());
        if (wasOut && !truck->IsMovingOut) returns.push_back(Now());
    }
    ASSERT_GE(starts.size(), 2u);
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - returns[i], truck->createCarIntervalTime, 0.05) << "trip " << i;
    EXPECT_GE(pile->CurrentCount, 3);
    // Wrecks in the scene must equal those on the pile plus those aboard. With 3 on the pile and 1
    // on the truck there are 4; a fifth would be one left behind by a trip.
    EXPECT_EQ(LiveWrecks(), static_cast<size_t>(pile->CurrentCount) + truck->Cargo().size());
}

TEST_F(TowTruckTest, WithThePileFullTheStandingTruckWaitsAtTheDropPointAndStartsNoTrip) {
    // With room for a single wreck, one blocker is enough to fill the pile.
    MakePile(1);
    game::CrashTruck* crusher = MakeCrashTruck(5);
    Open();
    auto* truck = MakeTowTruck<game::CollectCrashCarTruck>("CollectCrashCarTruck");
    // The truck has to leave while the pile still has a place, because a full pile would stop the
    // trip from starting at all.
    Frames(1);
    ASSERT_TRUE(truck->IsMovingOut);
    // The pile fills while the truck drives in.
    CrashedCar* blocker = WreckOnPile();
    ASSERT_EQ(pile->GetEmptyCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return truck->IsMovingOutStop; }, 10));
    // The long wait shows that the truck neither drops its wreck on a full pile nor gives up and
    // goes home with it.
    RunFor(8);
    EXPECT_TRUE(truck->IsWaitingWithCargo());
    EXPECT_EQ(pile->CurrentCount, 1);

    // A game ended now: the wreck aboard is not the pile's.
    EXPECT_EQ(Stored(PileKey),
              R"({"id":"TestWreckPile","CrashedCarData":[{"carName":"Marlow-5-white","color":3}]})");

    // A place frees: the truck unloads in the next frame and leaves.
    ASSERT_TRUE(blocker->HitByCrashTruck(Roller(crusher)));
    Frames(2);
    EXPECT_FALSE(truck->IsWaitingWithCargo());
    EXPECT_TRUE(truck->IsMovingBack);
    // The count is 1 again, but for another wreck: the blocker left the pile (1 - 1 = 0) and the
    // cargo took its place (0 + 1 = 1).
    EXPECT_EQ(pile->CurrentCount, 1);
    ASSERT_TRUE(RunUntil([&] { return !truck->IsMovingOut; }, 10));

    // Full again: no trip, however long.
    RunFor(15);
    EXPECT_FALSE(truck->IsMovingOut);
    // A truck that isn't setting out must not load a wreck either, so the only live one at the end
    // is the one on the pile.
    EXPECT_TRUE(truck->Cargo().empty());
    RunFor(1);
    EXPECT_EQ(LiveWrecks(), 1u);
}

TEST_F(TowTruckTest, AGrantedPeriodEndingMidTripDeliversThenDrivesHomeAndOnlyThenOffersAgain) {
    MakePile();
    MakeRewardTruck();
    Frames(1);
    // Closed: no offer, and the forklift pack's service does not start either.
    EXPECT_FALSE(offer->mRewardGo->ActiveSelf());
    Open();
    Frames(1);
    EXPECT_TRUE(offer->mRewardGo->ActiveSelf());
    // The shipped length of the period is checked here, before the next lines shorten it to make
    // the test quick.
    EXPECT_EQ(reward->mRewardCollectTotalTime, 300);

    reward->mRewardCollectTotalTime = 2;
    reward->createCarIntervalTime = 0.5f;
    offer->WatchAdToUnlock();
    // The fake advert reports back one frame after it is shown, so the grant can't be expected in
    // the frame of the call.
    Frames(2);
    EXPECT_EQ(app->tags, std::vector<std::string>{"Free_CrashWorker"});
    ASSERT_TRUE(reward->IsRewardCollectCar);
    EXPECT_FALSE(offer->mRewardGo->ActiveSelf());

    // The period ends while the truck drives in with its wrecks.
    ASSERT_TRUE(RunUntil([&] { return reward->IsMovingOut; }, 5));
    // The load is random within one to three, so the number is kept now, while the wrecks are
    // aboard, and compared with the pile after delivery.
    const size_t aboard = game::CrashCarCargo::Aboard(reward->mCrashCarList);
    EXPECT_GE(aboard, 1u);
    EXPECT_LE(aboard, 3u);
    ASSERT_TRUE(RunUntil([&] { return reward->RemainingSeconds() <= 0; }, 5));
    // These two checks prove that the period ran out during the drive in. Had the truck already
    // reached the drop point, the rest of the test would cover a different case.
    EXPECT_TRUE(reward->IsMovingOut);
    EXPECT_FALSE(reward->IsMovingOutStop);

    // It still delivers, then goes home; the offer shows only once it is parked.
    bool offeredEarly = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The flag latches over the whole drive home, so an offer that flashed up for a single
            // polled frame would still be noticed.
            if (!reward->IsParked() && offer->mRewardGo->ActiveSelf()) offeredEarly = true;
            return reward->IsParked();
        },
        10));
    EXPECT_FALSE(offeredEarly);
    EXPECT_EQ(pile->CurrentCount, static_cast<int>(aboard));
    EXPECT_FALSE(reward->IsRewardCollectCar);
    EXPECT_TRUE(offer->mRewardGo->ActiveSelf());
    EXPECT_FALSE(reward->mProgressGo->ActiveSelf());
    EXPECT_NEAR(glm::length(reward->transform().Position() - reward->birthPos), 0, 1e-3);
    // Five seconds is ten of the shortened 0.5 s intervals, so a truck still on duty would have
    // set out again and changed the pile.
    RunFor(5);
    EXPECT_EQ(pile->CurrentCount, static_cast<int>(aboard));
}

TEST_F(TowTruckTest, TheForkliftPackRunsTheGrantedTruckForGoodOnceTheGroundIsOpen) {
    MakePile(4);
    MakeRewardTruck();
    game::IapManager* iap = game::IapManager::Instance();
    ASSERT_NE(iap, nullptr);
    // The pack is bought while the ground is closed, which shows that the purchase alone doesn't
    // start the service: three seconds later the truck is still off duty.
    iap->SetPurchased(game::RewardAutoCollectCar::ForkLiftPack);
    iap->SetStatus();
    RunFor(3);
    EXPECT_FALSE(reward->IsRewardCollectCar);
    Open();
    RunFor(30);
    EXPECT_TRUE(reward->IsRewardCollectCar);
    EXPECT_FALSE(offer->mRewardGo->ActiveSelf());
    EXPECT_FALSE(reward->mProgressGo->ActiveSelf());
    // Trips of up to three wrecks never put more on the pile than it holds.
    EXPECT_EQ(pile->CurrentCount, 4);
    // The pack replaces the advert, so none may have been shown.
    EXPECT_TRUE(app->tags.empty());
}

TEST_F(TowTruckTest, TheRacingTruckMakesOneTripPerCallAndItsWreckVanishesAtTheDropPoint) {
    MakePile();
    auto* racing = MakeTowTruck<game::RacingCollectCrashCarTruck>("RacingCollectCrashCarTruck");
    Frames(1);
    // On closed ground the call is refused and starts nothing.
    EXPECT_FALSE(racing->CheckMoveOut());
    Open();

    // Built before its first frame: the first trip goes at once.
    auto* second = MakeTowTruck<game::RacingCollectCrashCarTruck>("SecondRacingTruck");
    Frames(1);
    EXPECT_TRUE(second->IsMovingOut);
    // The second truck has shown its point and is removed at once, leaving `racing` alone to
    // account for the wreck counts below.
    runtime->DestroyImmediate(&second->gameObject());

    ASSERT_TRUE(racing->CheckMoveOut());
    // A call made during a trip is refused instead of queued.
    EXPECT_FALSE(racing->CheckMoveOut());
    ASSERT_EQ(racing->Cargo().size(), 1u);
    // The wreck is destroyed during the test. A Ref then yields null, where a raw pointer would
    // dangle.
    const engine::Ref<CrashedCar> wreck(racing->Cargo()[0]);
    ASSERT_TRUE(RunUntil([&] { return racing->IsMovingBack; }, 10));
    // There is no halt at the drop point, since this truck has no place on the pile to wait for.
    EXPECT_FALSE(racing->IsMovingOutStop);
    RunFor(0.2);
    EXPECT_EQ(wreck.Get(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !racing->IsMovingOut; }, 10));
    EXPECT_FALSE(racing->mRootGo->ActiveSelf());
    // Unlike the standing truck, this one must stay home until it is called, however long it has
    // been back.
    RunFor(10);
    EXPECT_FALSE(racing->IsMovingOut);
    EXPECT_EQ(pile->CurrentCount, 0);
    EXPECT_EQ(LiveWrecks(), 0u);
    EXPECT_TRUE(racing->CheckMoveOut());
}

TEST_F(TowTruckTest, TheShippedPathsRunFromTheEntryToTheDropPointsBesideThePile) {
    engine::GameObject* ground = game::TansyUtils::InstantiateTemplate("Entities/Prefabs/Site/CrashGround");
    engine::GameObject* delivery =
        game::TansyUtils::InstantiateTemplate("Entities/Prefabs/CrashCar/CrashDelivery");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(delivery, nullptr);
    // A missing object is reported by its path and answered with a far-off position, so the
    // distance checks fail instead of a null pointer being followed.
    auto at = [](engine::GameObject* root, const std::string& path) {
        engine::GameObject* go = root->FindChild(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->transform().Position() : engine::Vec3(1e6f);
    };
    // A path starts at its own object's position and ends at its last point, so it needs at least
    // one point.
    auto ends = [&](const std::string& path) {
        auto* carPath = delivery->FindChild("CrashPaths/" + path)->GetComponent<game::CarPath>();
        const std::vector<engine::GameObject*> points = carPath->Points();
        return std::pair{carPath->transform().Position(), points.back()->transform().Position()};
    };
    const engine::Vec3 entry = at(ground, "TowTruckEntry");
    const engine::Vec3 drop = at(ground, "WreckPile/DropPoint");
    const engine::Vec3 rewardDrop = at(ground, "WreckPile/RewardDropPoint");
    const engine::Vec3 parked = at(delivery, "RewardCollectCrashCarControl");
    struct Case {
        const char* path;
        engine::Vec3 from;
        float slack;  // how far from `from` a path may start (a lane beside the entry)
        engine::Vec3 to;
        float endSlack;  // how far from `to` it may end (the ways out leave by the site's edge)
    };
    for (const Case& c : {Case{"TowMoveInPath", entry, 0, drop, 0}, Case{"TowMoveOutPath", drop, 0, entry, 1},
                          Case{"RewardMoveInPath", entry, 2.5f, rewardDrop, 0},
                          Case{"RewardMoveOutPath", rewardDrop, 0, entry, 12.5f},
                          Case{"RewardEndPath", rewardDrop, 0, parked, 0}}) {
        SCOPED_TRACE(c.path);
        const auto [start, end] = ends(c.path);
        // The added 1e-3 absorbs rounding: a slack of 0 still means the same spot, while the
        // reward truck's way in may begin up to 2.5 units beside the entry.
        EXPECT_LE(glm::length(start - c.from), c.slack + 1e-3f);
        EXPECT_LE(glm::length(end - c.to), c.endSlack + 1e-3f);
    }
    EXPECT_LT(glm::length(at(delivery, "CollectCrashCarTruck") - entry), 1e-3f);
    // The pile holds 20, and its drop area lies inside its kerbs.
    const game::CrashedCarStorage* shipped =
        ground->FindChild("WreckPile")->GetComponent<game::CrashedCarStorage>();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->MaxCapacity, 20);
    const engine::Vec3 middle = at(ground, "WreckPile");
    // dropHalfSize reaches from the middle to the edge, so middle plus or minus it gives the
    // border of the drop area, which has to stop short of the kerb.
    EXPECT_LT(middle.x + shipped->dropHalfSize.x, at(ground, "WreckPile/KerbEast").x);
    EXPECT_LT(middle.z + shipped->dropHalfSize.z, at(ground, "WreckPile/KerbNorth").z);
    EXPECT_GT(middle.z - shipped->dropHalfSize.z, at(ground, "WreckPile/KerbSouth").z);
    // The racing truck starts where it stands and drops on the race zone.
    const auto [raceStart, raceDrop] = ends("RacingMoveInPath");
    EXPECT_LT(glm::length(at(delivery, "RacingCollectCrashCarTruck") - raceStart), 1e-3f);
    EXPECT_TRUE(raceDrop.x > 76 && raceDrop.x < 138 && raceDrop.z > 24 && raceDrop.z < 88);
}

}  // namespace
