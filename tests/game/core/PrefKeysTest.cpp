/*
 * Compares the preference keys, both the fixed ones and those built from a name, number or date,
 * with literal texts written out here. One table pairs each key as the game builds it with the
 * text expected in storage, and a single loop checks them all. Because the expected side is
 * spelled out and not derived from the same constants, a renamed or reformatted key fails here
 * before it can cut a saved value off from its reader.
 */
#include "game/core/PrefKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::PrefKeys;

// The texts are what saved games hold; each must stay exactly as it is.
TEST(PrefKeysTest, EveryKeyHasItsStoredName) {
    // The built keys follow no single pattern: the name may come last ("Car_Halley"), first with
    // an underscore ("JunkYard1_level") or first without one ("JunkYard1Money"). Building, Record
    // and Product return the name unchanged, so equal names given to them yield equal keys. Dates
    // are padded with zeros: 2026, 3, 4 gives "2026-03-04".
    const std::pair<std::string, const char*> keys[] = {
        {PrefKeys::Coin, "coin"},
        {PrefKeys::Diamond, "diamond"},
        {PrefKeys::DiamondShow, "diamond-show"},
        {PrefKeys::StageLevel, "StageLevel"},
        {PrefKeys::GamePlayTime, "GamePlayTime"},
        {PrefKeys::PlayDay, "PLAY_DAY"},
        {PrefKeys::LaunchesOn(engine::Date{2026, 3, 4}), "2026-03-04"},
        {PrefKeys::LastPlayTime, "LAST_PLAY_TIME"},
        {PrefKeys::RemoveAds, "RemoveAds"},
        {PrefKeys::FirstTimeLoad, "FirstTimeLoad"},
        {PrefKeys::IapMoneyGet, "Iap_Money_Get"},
        {PrefKeys::Building("PaintedFactory1.WorkStation1"), "PaintedFactory1.WorkStation1"},
        {PrefKeys::BuildingLevel("JunkYard1"), "JunkYard1_level"},
        {PrefKeys::BuildingMoney("JunkYard1"), "JunkYard1Money"},
        {PrefKeys::Car("Halley"), "Car_Halley"},
        {PrefKeys::NewItem("Ice"), "NewItem_Ice"},
        {PrefKeys::GarageNew, "GarageNew"},
        {PrefKeys::CarUnlockRatio, "CarUnlockRatio"},
        {PrefKeys::AICarLevel, "AICarLevel"},
        {PrefKeys::PlayerCarLevel, "PlayerCarLevel"},
        {PrefKeys::CrashCarCount, "CrashCarCount"},
        {PrefKeys::PlayerCarUsedMoney, "PlayerCarUsedMoney"},
        {PrefKeys::Record("TruckStorage"), "TruckStorage"},
        {PrefKeys::CorruptRecord("TruckStorage"), "TruckStorage.corrupt"},
        {PrefKeys::InitMoney, "InitMoney"},
        {PrefKeys::RewardLeftMoney, "RewardLeftMoney"},
        {PrefKeys::StickerUnlockedNo, "StickerUnlockedNo"},
        {PrefKeys::Sticker("Ice"), "Sticker_Ice"},
        {PrefKeys::StickerCollectPiece, "StickerCollectPiece"},
        {PrefKeys::TaskData("CostMoney"), "TaskData_CostMoney"},
        {PrefKeys::TaskStatus("12"), "TaskStatus_12"},
        {PrefKeys::TaskBtnNew, "TaskBtnNew"},
        {PrefKeys::TaskBtn, "TaskBtn"},
        {PrefKeys::LearningType, "LearningType"},
        {PrefKeys::RewardAdCount, "RewardAdCount"},
        {PrefKeys::Purchased, "QZ_Purchased"},
        {PrefKeys::Daily(3), "daily_3"},
        {PrefKeys::DetailShowBtn, "DetailShowBtn"},
        {PrefKeys::NotificationsOn, "is_notifi_on"},
        {PrefKeys::BackgroundMute, "IsBackgroundMute"},
        {PrefKeys::SoundEffectMute, "IsSoundEffectMute"},
        {PrefKeys::VibrateOn, "is_vibrate_on"},
        {PrefKeys::AdsDisable, "[AdsDisable]"},
        {PrefKeys::Product("com.kavro.gearhollow.noads"), "com.kavro.gearhollow.noads"},
        {PrefKeys::SubscriptionExpiredTime, "subscriptionExpiredTime"},
        {PrefKeys::RegRealNotifyResult, "regRealNotifyResult"},
    };
    // A mismatch does not stop the loop, so one run reports every changed key.
    for (const auto& [built, stored] : keys)
        EXPECT_EQ(built, stored);
}

}  // namespace
