#pragma once
// The game's progress that is not money: building states, levels and payments, car unlocks, the race cars,
// the movement permission, the table switches and the custom analytics entry point. Values are read from the
// preference store once, cached for the run and written through on every change. The cache, the flags and the
// instance belong to the current run (the runtime keeps them), so a new runtime reads the store afresh; with
// no runtime current, as in tools, the process has one set of them.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/core/BuildingStatus.h"
#include "game/platform/PlatformTypes.h"

namespace game {

/// Progress data. Buildings, cars, switches and analytics are static calls; the race cars and the movement
/// permission belong to the run's lazily made Instance(). Main thread only.
class GameData {
  public:
    /// The run's instance; made on first use and kept for the run.
    static GameData& Instance();

    /* BUILDINGS */

    /// The building's status; LimitHide for a building never written.
    static BuildingStatus GetBuildingData(const std::string& name);
    /// Stores a new status. Nothing happens when it is the current one. Reaching Builded fires the
    /// building's task event; a manual unlock (paid, advert or purchase) also clears the paid amount and
    /// sends "Unlock".
    static void SetBuildingData(const std::string& name, BuildingStatus status, bool isManualUnlock);
    /// The building's level, 1 for a building never upgraded. A stored level above the upgrade table's last
    /// row for the building (no play goes further) is logged and read as that level.
    static int GetBuildingLevelData(const std::string& name);
    /// Stores a level (at least 1, and not below the building's level: levels only rise; a lower one is
    /// logged and refused). Every level above 1 sends "Upgrade"; level 5 fires the top-level task.
    static void SetBuildingLevelData(const std::string& name, int level);
    /// The highest level the upgrade table has a row for ("JunkYard1:5" gives 5), 1 for a building without
    /// rows, MaxStoredBuildingLevel while the table has no rows at all.
    static int TopBuildingLevel(const std::string& name);
    /// Coins paid towards the building's unlock, or after it towards the next level.
    static int GetBuildingUsedMoney(const std::string& name);
    /// The paid amount towards something costing `price`, at most the price: a larger stored amount is
    /// logged (key, value, the price) and read as the price, which covers it.
    static int GetBuildingUsedMoney(const std::string& name, int price);
    /// Stores the paid amount (negative amounts are stored as 0).
    static void SetBuildingUsedMoney(const std::string& name, int money);

    /// Raised after a building's status or level changed, by whoever changed it.
    static inline engine::Event<> OnBuildingStatusChange;

    /* CARS */

    /// True once the car model is unlocked.
    static bool IsUnlockedCar(const std::string& carName);
    /// Unlocks a car model: marks it new in the collection and the garage, resets the new-car chance, shows
    /// the new-car panel (OnShowUnlockNewCar), raises OnCarUnlock, sends "UnlockCar" and fires its task
    /// events.
    static void UnlockNewCar(const std::string& carName);
    /// Rolls whether the next runner map may offer a locked car. The chance is 100 % in a new game, 25 %
    /// after an unlock, and grows by 25 points with every failed roll.
    static bool CheckCanUnlockNewCar();

    /// The next runner map may offer a locked car (set by the runner map from CheckCanUnlockNewCar, cleared
    /// by the car catalogue once it offered one). True at the start of a run.
    static bool IsCanLoadNewLockedCar();
    static void SetIsCanLoadNewLockedCar(bool value);
    /// Raised after a car was unlocked.
    static inline engine::Event<> OnCarUnlock;
    /// Raised with the car's name when the new-car panel should show it.
    static inline engine::Event<const std::string&> OnShowUnlockNewCar;

    /// Chance in percent right after an unlock, and its growth per failed roll.
    static constexpr int startRatio = 25;
    static constexpr int onceAddRatio = 25;
    /// Highest race-car level.
    static constexpr int MAX_CAR_LEVEL = 80;
    /// Highest building level ever stored; a stored level is believed up to it only while the upgrade table
    /// has no rows at all (else up to the building's last row).
    static constexpr int MaxStoredBuildingLevel = 999;

    /* MOVEMENT */

    /// Stops the joystick from steering the player and the trucks.
    void CantMove() { mCanMove = false; }
    /// Lets the joystick steer again.
    void Moveable() { mCanMove = true; }
    bool IsCanMove() const { return mCanMove; }

    /* RACE CARS AND RUNNER */

    /// Level of the computer-driven race cars, 1 to MAX_CAR_LEVEL.
    int GetAICarLevel();
    /// Level of the player's race car, 1 to MAX_CAR_LEVEL.
    int GetPlayerCarLevel();
    /// With a chance of 51 in 100, raises the computer level by one while it is below the cap and not more
    /// than 3 above the player's level; sends "AICarUpdate".
    void AddAiCarLevelByChance();
    /// Raises the player's level by one below the cap (sending "PlayerCarUpdate"); always raises
    /// OnPlayerCarLevelChange.
    void AddPlayerCarLevel();
    /// Banks one crashed car.
    void AddCrashCar();
    /// Takes one banked crashed car; false when there is none.
    bool UseCrashCar();
    /// A factory finished a car: task event, "FinishCreateCar", the interstitial request point.
    void FinishCreateCar();
    /// A crashed car was crushed: task event, the interstitial request point.
    void FinishDestoryCrashCar();
    /// Coins paid into the player's next race-car level.
    int GetPlayerCarUsedMoney();
    void SetPlayerCarUsedMoney(int money);
    /// Adds a payment at the race-car pad: task event, stored sum, OnPlayerCarSmallBoost.
    void AddPlayerCarUsedMoney(int moneyAdd);

    engine::Event<> OnPlayerCarLevelChange;
    engine::Event<> OnPlayerCarSmallBoost;

    /* SWITCHES */

    /// The "B" content tables are live.
    static bool IsConfigB();
    /// The "C" content tables are live.
    static bool IsConfigNew();
    static bool IsRunningCoolDownTest() { return true; }
    static bool IsShowGarageTest() { return true; }
    /// The money box's switch: off, unless a tester turns it on for the run (SetShowMoneyBoxTest).
    static bool IsShowMoneyBoxTest();
    static void SetShowMoneyBoxTest(bool on);
    static bool IsTaskShowTest() { return true; }
    /// "A" in a development build, else the remote value "Test0727" (default "A").
    static std::string GetConfigTestValue();
    /// 1 in a development build, else the remote value "NoTouchInter" as a number (default 0).
    static int GetInterAdTestValue();

    /* ANALYTICS AND TASKS */

    /// Sends a custom analytics event with its parameters through the application facade (straight to the
    /// analytics services when there is no application object).
    static void ReportAnalyticsCustom(const std::string& eventName, const AnalyticsParameters& parameters);
    /// `parameters` followed by "time" (total play seconds) and "day" (days with a launch).
    static AnalyticsParameters WithTimeAndDay(AnalyticsParameters parameters);
    /// Reports a task event (a TaskEventName by name) with its amount to the task counters.
    static void FireTaskEvent(std::string_view taskEventName, int amount = 1);
    /// Raised by FireTaskEvent; the task manager counts what it hears.
    static inline engine::Event<std::string_view, int> OnTaskEvent;

    /* CACHE */

    /// Forgets every cached value of the run, so that the next reads come from the store (after the store
    /// was replaced or cleared). Listeners and flags stay.
    static void ClearCache();

  private:
    GameData() = default;

    // What a run keeps: the instance, the values read from the store and the flags.
    struct RunCache;
    static RunCache& Run();

    bool mCanMove = true;
    int aiCarLevel = -1;
    int playerCarlevel = -1;
    int crashCarCount = -1;
    int playerCarUsedMoney = -1;
};

}  // namespace game
