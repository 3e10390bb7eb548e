#include "game/junkyard/RewardAutoCollectCar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/config/JunkYardTemplate.h"
#include "game/monetization/IapManager.h"
#include "tests/game/junkyard/JunkyardFixture.h"

namespace {

class RewardAutoCollectCarTest : public junkyardtest::JunkyardFixture {
  protected:
    void SetUp() override {
        JunkyardFixture::SetUp();
        MakeJunkyard(12, 12, 5);
        // Only the advert-granted truck delivers here.
        yard->autoCollectCar = nullptr;
        Frames(2);
    }
    // Runs for `seconds`, noting the game time of every trip start (the truck appearing with a car).
    void Watch(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            const bool wasOut = reward->IsMovingOut;
            Frames(1);
            if (!wasOut && reward->IsMovingOut) starts.push_back(Now());
            if (wasOut && !reward->IsMovingOut) returns.push_back(Now());
        }
    }
    std::vector<double> starts;
    std::vector<double> returns;
};

TEST_F(RewardAutoCollectCarTest, AWatchedAdvertRunsTripsAtTheIntervalUntilATripNoticesTheEnd) {
    const float interval = game::JunkYardTemplate::Tem(5)->createRewardTime;
    ASSERT_FLOAT_EQ(reward->createCarIntervalTime, interval);
    reward->mRewardCollectTotalTime = 10;
    ASSERT_TRUE(reward->IsParked());
    ASSERT_TRUE(offer->mRewardGo->ActiveSelf());

    offer->WatchAdToUnlock();
    Frames(2);
    EXPECT_EQ(app->tags, std::vector<std::string>{"Free_CrashWorker"});
    EXPECT_TRUE(reward->IsRewardCollectCar);
    EXPECT_FALSE(offer->mRewardGo->ActiveSelf());
    EXPECT_TRUE(reward->mProgressGo->ActiveSelf());
    const double watched = Now();

    // Off to the run, out of sight, then trips createRewardTime apart from each return.
    ASSERT_TRUE(RunUntil([&] { return !reward->gameObject().ActiveSelf(); }, 5));
    const double atRun = Now();
    Watch(30);
    ASSERT_GE(starts.size(), 2u);
    EXPECT_NEAR(starts[0] - atRun, interval, 0.05);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - returns[i - 1], interval, 0.05) << "trip " << i;
    // The period ended while the truck waited out of sight: the next trip noticed it, still delivered its
    // car, and was the last.
    ASSERT_GE(starts.size(), 2u);
    EXPECT_LT(starts[starts.size() - 2], watched + 10);
    EXPECT_GT(starts.back(), watched + 10);
    EXPECT_EQ(lot->CurrentCount, static_cast<int>(starts.size()));

    // Home again, parked where it started, the offer shown and the countdown hidden.
    EXPECT_FALSE(reward->IsRewardCollectCar);
    EXPECT_TRUE(reward->IsParked());
    EXPECT_TRUE(reward->gameObject().ActiveSelf());
    EXPECT_NEAR(glm::length(reward->transform().Position() - reward->birthPos), 0, 1e-3);
    EXPECT_TRUE(offer->mRewardGo->ActiveSelf());
    EXPECT_FALSE(reward->mProgressGo->ActiveSelf());
}

TEST_F(RewardAutoCollectCarTest, ASkippedAdvertChangesNothing) {
    app->watched = false;
    offer->WatchAdToUnlock();
    RunFor(10);
    EXPECT_FALSE(reward->IsRewardCollectCar);
    EXPECT_TRUE(reward->IsParked());
    EXPECT_TRUE(offer->mRewardGo->ActiveSelf());
    EXPECT_EQ(lot->CurrentCount, 0);
}

TEST_F(RewardAutoCollectCarTest, TheForkliftPackHidesTheOfferAndRunsTheServiceForGoodWithoutACountdown) {
    game::IapManager* iap = game::IapManager::Instance();
    ASSERT_NE(iap, nullptr);
    iap->SetPurchased(game::RewardAutoCollectCar::ForkLiftPack);
    iap->SetStatus();
    ASSERT_TRUE(iap->IsBuyForkLift());
    EXPECT_FALSE(offer->mRewardGo->ActiveSelf());
    Frames(2);
    EXPECT_TRUE(reward->IsVip);
    EXPECT_TRUE(reward->IsRewardCollectCar);
    EXPECT_GT(reward->RemainingSeconds(), 9000);
    EXPECT_FALSE(reward->mProgressGo->ActiveSelf());
    EXPECT_TRUE(app->tags.empty());
    RunFor(30);
    EXPECT_GE(lot->CurrentCount, 3);
    EXPECT_TRUE(reward->IsRewardCollectCar);
    // A truck coming home would offer the advert again: never while the pack is owned.
    offer->ShowReward();
    EXPECT_FALSE(offer->mRewardGo->ActiveSelf());
}

TEST_F(RewardAutoCollectCarTest, BuyingThePackDuringAWatchedPeriodMakesItPermanent) {
    reward->mRewardCollectTotalTime = 10;
    offer->WatchAdToUnlock();
    Frames(2);
    ASSERT_TRUE(reward->IsRewardCollectCar);
    game::IapManager* iap = game::IapManager::Instance();
    iap->SetPurchased(game::RewardAutoCollectCar::ForkLiftPack);
    iap->SetStatus();
    EXPECT_GT(reward->RemainingSeconds(), 9000);
    EXPECT_FALSE(reward->mProgressGo->ActiveSelf());
    RunFor(20);
    EXPECT_TRUE(reward->IsRewardCollectCar);
    EXPECT_FALSE(offer->mRewardGo->ActiveSelf());
}

}  // namespace
