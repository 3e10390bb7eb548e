#pragma once
// Every key the game keeps in the preference store, in one place. Fixed keys are constants; keys made from a
// name (a building, car, sticker, task or product) are built by the functions. The texts are what saved games
// hold: never change one.
//
//   key                          kind    default  meaning
//   "coin"                       int     0        coin balance
//   "diamond"                    int     0        diamond balance
//   "diamond-show"               int     0        diamonds were ever received
//   "StageLevel"                 int     1        runner stage level
//   "GamePlayTime"               int     0        total play seconds
//   "PLAY_DAY"                   int     0        days with at least one launch
//   date "yyyy-MM-dd"            int     0        launches on that date (never removed)
//   "LAST_PLAY_TIME"             string  "0"      local date-time ticks of the last counted second
//   "RemoveAds"                  int     0        adverts removed
//   "FirstTimeLoad"              int     absent   first-run gift handed out (presence only)
//   "Iap_Money_Get"              int     0        money purchase rewarded
//   building name                int     0        BuildingStatus of the building
//   building name + "_level"     int     1        building level
//   building name + "Money"      int     0        coins paid towards the unlock, then towards the next level
//   "Car_" + car                 int     0        car unlocked
//   "NewItem_" + car or sticker  int     0        item is new in the collection
//   "GarageNew"                  int     0        the garage button carries a new mark
//   "CarUnlockRatio"             int     100      chance in percent of a new-car offer
//   "AICarLevel"                 int     1        computer-driven race-car level
//   "PlayerCarLevel"             int     1        player race-car level
//   "CrashCarCount"              int     0        crashed cars banked
//   "PlayerCarUsedMoney"         int     0        coins paid into the current race-car level
//   storage name                 JSON    empty    part or crashed-car storage record
//   parking building name        JSON    empty    parking lot record
//   "InitMoney"                  int     2000     money left in the start-up money pile
//   "RewardLeftMoney"            int     0        money left in the money box
//   "StickerUnlockedNo"          int     1        number of the sticker level reached
//   "Sticker_" + sticker         int     0        sticker unlocked by a task
//   "StickerCollectPiece"        int     0        sticker pieces collected
//   "TaskData_" + task name      int     0        progress count of a task event kind
//   "TaskStatus_" + task id      int     0        status of a task
//   "TaskBtnNew"                 int     0        the task button carries a new mark
//   "TaskBtn"                    int     0        the task button has been shown
//   "LearningType"               int     1        current tutorial step
//   "RewardAdCount"              int     0        rewarded adverts counted
//   "QZ_Purchased"               string  empty    purchased product keys joined by ","
//   "daily_" + play day          int     0        that day's daily reward was taken
//   "DetailShowBtn"              int     0        the garage button has been shown
//   "is_notifi_on"               int     1        notifications switched on
//   "IsBackgroundMute"           int     0        music muted
//   "IsSoundEffectMute"          int     0        sound effects muted
//   "is_vibrate_on"              int     1        vibration switched on
//   "[AdsDisable]"               int     0        the platform facade's own advert switch
//   store product id             int     0        product bought through the facade's purchase callbacks
//   "subscriptionExpiredTime"    string  empty    expiry of the last subscription (Unix seconds)
//   "regRealNotifyResult"        int     absent   result of the notification permission request
//   key + ".corrupt"             string  absent   the text of a record that no longer parsed, kept aside

#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace game {

/// Names of the preference keys; pure functions, any thread.
class PrefKeys {
  public:
    /* ECONOMY */
    static constexpr const char* Coin = "coin";
    static constexpr const char* Diamond = "diamond";
    static constexpr const char* DiamondShow = "diamond-show";
    static constexpr const char* StageLevel = "StageLevel";
    static constexpr const char* GamePlayTime = "GamePlayTime";
    static constexpr const char* PlayDay = "PLAY_DAY";
    static constexpr const char* LastPlayTime = "LAST_PLAY_TIME";
    static constexpr const char* RemoveAds = "RemoveAds";
    static constexpr const char* FirstTimeLoad = "FirstTimeLoad";
    static constexpr const char* IapMoneyGet = "Iap_Money_Get";
    /// Launches on `date`: "yyyy-MM-dd".
    static std::string LaunchesOn(const engine::Date& date);

    /* BUILDINGS */
    /// The building's status: the building name itself.
    static std::string Building(std::string_view buildingName);
    /// The building's level: name + "_level".
    static std::string BuildingLevel(std::string_view buildingName);
    /// Coins paid towards the building's unlock or next level: name + "Money".
    static std::string BuildingMoney(std::string_view buildingName);

    /* CARS AND RACING */
    /// "Car_" + car name.
    static std::string Car(std::string_view carName);
    /// "NewItem_" + car or sticker name.
    static std::string NewItem(std::string_view itemName);
    static constexpr const char* GarageNew = "GarageNew";
    static constexpr const char* CarUnlockRatio = "CarUnlockRatio";
    static constexpr const char* AICarLevel = "AICarLevel";
    static constexpr const char* PlayerCarLevel = "PlayerCarLevel";
    static constexpr const char* CrashCarCount = "CrashCarCount";
    static constexpr const char* PlayerCarUsedMoney = "PlayerCarUsedMoney";

    /* STORAGES, LOTS AND MONEY PILES */
    /// A storage's or parking lot's record: its name itself.
    static std::string Record(std::string_view storageName);
    /// Where the text of a record that no longer parsed is kept: key + ".corrupt".
    static std::string CorruptRecord(std::string_view recordKey);
    /// The cars a service group has taken from its in-lot and not yet parked in its out-lot: the group's
    /// building name + "WorkStation" (the building name alone holds the building's status).
    static std::string StationCars(std::string_view groupName);
    /// The cars on the player's trailer, in seat order.
    static constexpr const char* TrailerCars = "TruckTrailerCars";
    /// The cars in the crusher, in queue order: its building name + "Queue".
    static std::string CrusherCars(std::string_view buildingName);
    static constexpr const char* InitMoney = "InitMoney";
    static constexpr const char* RewardLeftMoney = "RewardLeftMoney";

    /* STICKERS */
    static constexpr const char* StickerUnlockedNo = "StickerUnlockedNo";
    /// "Sticker_" + sticker name.
    static std::string Sticker(std::string_view stickerName);
    static constexpr const char* StickerCollectPiece = "StickerCollectPiece";

    /* TASKS AND TUTORIAL */
    /// "TaskData_" + task event name.
    static std::string TaskData(std::string_view taskEventName);
    /// "TaskStatus_" + task id.
    static std::string TaskStatus(std::string_view taskId);
    static constexpr const char* TaskBtnNew = "TaskBtnNew";
    static constexpr const char* TaskBtn = "TaskBtn";
    static constexpr const char* LearningType = "LearningType";

    /* ADVERTS, PURCHASES AND SETTINGS */
    static constexpr const char* RewardAdCount = "RewardAdCount";
    static constexpr const char* Purchased = "QZ_Purchased";
    /// "daily_" + play day in decimal.
    static std::string Daily(int playDay);
    static constexpr const char* DetailShowBtn = "DetailShowBtn";
    static constexpr const char* NotificationsOn = "is_notifi_on";
    static constexpr const char* BackgroundMute = "IsBackgroundMute";
    static constexpr const char* SoundEffectMute = "IsSoundEffectMute";
    static constexpr const char* VibrateOn = "is_vibrate_on";
    static constexpr const char* AdsDisable = "[AdsDisable]";
    /// A product bought through the facade's purchase callbacks: the store product id itself.
    static std::string Product(std::string_view productId);
    static constexpr const char* SubscriptionExpiredTime = "subscriptionExpiredTime";
    static constexpr const char* RegRealNotifyResult = "regRealNotifyResult";
};

}  // namespace game
