/*
 * Stands between the game and the preference store for the player's progress: buildings, unlocked
 * cars, race car levels and money paid so far, along with test switches, analytics and task
 * events. Values are read from the store when first needed and most are then remembered for the
 * run. The setters of stored values write the remembered value and the preference together, so the
 * two agree, but leave the commit to others. Code that changes these preferences by another route
 * has to call ClearCache, or the remembered values keep being returned.
 */
#include "game/core/GameData.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/data/Prefs.h"
#include "game/config/BuildUpgradeTemplate.h"
#include "game/config/ConfigSwitches.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefValues.h"
#include "game/monetization/AdManager.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/PublisherSdk.h"
#include "game/platform/QZAnalyticsCustom.h"
#include "game/platform/QZApplication.h"

namespace game {

namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

#ifdef NDEBUG
// Builds without NDEBUG answer GetConfigTestValue and GetInterAdTestValue with fixed values and do
// not ask the publisher SDK.
constexpr bool DevelopmentBuild = false;
#else
constexpr bool DevelopmentBuild = true;
#endif

// Guards the setters: an empty name would give all nameless items one shared preference key. The
// text in what tells the log which setter was called.
bool NameUsable(const std::string& name, const char* what) {
    if (!name.empty()) return true;
    engine::Log::Error(std::string(what) + ": empty name");
    return false;
}

// Matches anywhere in the name, so one pattern covers a whole group: "WashFactory1.WorkStation" is
// found in "WashFactory1.WorkStation3" but not in "WashFactory10.WorkStation3", where a 0 follows
// the 1.
bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

std::string RemoteValue(const std::string& key, const std::string& defaultValue) {
    return PlatformServices::Publisher().RemoteValue(key).value_or(defaultValue);
}

}  // namespace

// What one run remembers. A name missing from a map has not been read or set yet. Each run has its
// own copy, so values remembered in one do not show up in the next.
struct GameData::RunCache {
    // Not an aggregate: the instance is made here, where GameData's constructor may be called.
    RunCache() {}

    GameData instance;
    std::unordered_map<std::string, BuildingStatus> buildingDataDict;
    std::unordered_map<std::string, int> buildingLevelDict;
    std::unordered_map<std::string, int> buildingUsedMoneyDict;
    std::unordered_map<std::string, int> unlockedCarDict;
    // -1 means not read from the store yet; a real ratio lies between 0 and 100.
    int unlockRatio = -1;
    // This flag and the next live in memory only: they are not written to the preferences, and
    // ClearCache leaves them alone.
    bool isCanLoadNewLockedCar = true;
    bool showMoneyBoxTest = false;
};

GameData::RunCache& GameData::Run() {
    if (RunCache* run = engine::RunState<RunCache>::Current()) return *run;
    // Serves calls made while no run is current. It is a single object for the whole process, so
    // what such calls remember lasts until ClearCache is called, again outside a run.
    static RunCache outsideAnyRun;
    return outsideAnyRun;
}

bool GameData::IsShowMoneyBoxTest() {
    return Run().showMoneyBoxTest;
}

void GameData::SetShowMoneyBoxTest(bool on) {
    Run().showMoneyBoxTest = on;
}

GameData& GameData::Instance() {
    return Run().instance;
}

/* BUILDINGS */

BuildingStatus GameData::GetBuildingData(const std::string& name) {
    auto& cache = Run().buildingDataDict;
    if (const auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string key = PrefKeys::Building(name);
    // Read without limits, so that an unknown number reaches the check below and is logged with
    // its real value.
    const int stored = PrefValues::ReadInt(key, 0, IntMin, IntMax);
    BuildingStatus status = BuildingStatus::LimitHide;
    if (const auto known = BuildingStatusFromInt(stored)) {
        status = *known;
    } else {
        engine::Log::Warning("Stored status of building '" + name + "' is " + std::to_string(stored) +
                             ", which is no status; it reads as LimitHide");
    }
    // The LimitHide fallback is remembered too, so the warning is not repeated on each read; the
    // stored number itself stays untouched.
    cache[name] = status;
    return status;
}

void GameData::SetBuildingData(const std::string& name, BuildingStatus status, bool isManualUnlock) {
    if (!NameUsable(name, "SetBuildingData")) return;
    // Setting the status a building already has does nothing, so a repeated call neither fires the
    // task event nor reports the unlock again.
    if (GetBuildingData(name) == status) return;
    Run().buildingDataDict[name] = status;
    engine::Prefs::SetInt(PrefKeys::Building(name), static_cast<int>(status));
    if (status != BuildingStatus::Builded) return;

    // Only the first matching pattern fires, and just for a change to Builded. These events go out
    // whether or not the unlock was manual; the lines after the manual check do not.
    if (Contains(name, "WashFactory1.WorkStation")) {
        FireTaskEvent("BuildAllWashStation");
    } else if (Contains(name, "PaintedFactory1.WorkStation")) {
        FireTaskEvent("BuildAllPaintStation");
    } else if (Contains(name, "StickerFactory1.WorkStation")) {
        FireTaskEvent("BuildAllStickerStation");
    } else if (Contains(name, ".Parking")) {
        FireTaskEvent("UnlockAllParking");
    }
    if (!isManualUnlock) return;

    // The price is now paid in full, so the amount collected towards it starts again at 0.
    SetBuildingUsedMoney(name, 0);
    ReportAnalyticsCustom("Unlock", WithTimeAndDay({{"name", name}}));
}

// A table without any rows (it failed to load) says nothing about any building: the store's own ceiling holds
// then, so a broken install never reads a paid-for level as 1.
int GameData::TopBuildingLevel(const std::string& name) {
    if (BuildUpgradeTemplate::RowCount() == 0) return MaxStoredBuildingLevel;
    const std::string prefix = ConfigKey::Prefix(name);
    int top = 1;
    for (const BuildUpgradeTemplate::Ptr& row : BuildUpgradeTemplate::Lis(name)) {
        // A row's key is the building's prefix followed by the level. The min keeps substr from
        // throwing on a key shorter than the prefix; such a key leaves an empty text.
        const std::string_view level =
            std::string_view(row->key).substr(std::min(prefix.size(), row->key.size()));
        int64_t value = 0;
        // Keeps the highest number found: keys ending in 2, 5 and 3 take top from 1 to 2, then 5,
        // where it stays. The limit is applied in 64 bits, before the cast, so a huge number
        // cannot wrap.
        if (PrefValues::ParseInt64(level, value) && value > top)
            top = static_cast<int>(std::min<int64_t>(value, MaxStoredBuildingLevel));
    }
    return top;
}

int GameData::GetBuildingLevelData(const std::string& name) {
    auto& cache = Run().buildingLevelDict;
    if (const auto it = cache.find(name); it != cache.end()) return it->second;
    // No play goes past the table's last level, so a higher stored level is not believed.
    const int level = PrefValues::ReadInt(PrefKeys::BuildingLevel(name), 1, 1, TopBuildingLevel(name));
    // Remembering the level also spares later reads the walk through the upgrade table.
    cache[name] = level;
    return level;
}

void GameData::SetBuildingLevelData(const std::string& name, int level) {
    if (!NameUsable(name, "SetBuildingLevelData")) return;
    if (level < 1 || level > MaxStoredBuildingLevel) {
        engine::Log::Error("SetBuildingLevelData: level " + std::to_string(level) + " of '" + name +
                           "' is out of range; not stored");
        return;
    }
    // Levels only rise: a write from a stale offer must not take a building back down.
    if (const int current = GetBuildingLevelData(name); level < current) {
        engine::Log::Error("SetBuildingLevelData: level " + std::to_string(level) + " of '" + name +
                           "' is below its level " + std::to_string(current) + "; not stored");
        return;
    }
    Run().buildingLevelDict[name] = level;
    engine::Prefs::SetInt(PrefKeys::BuildingLevel(name), level);
    // Level 1 is where every building starts, so it is stored but not reported as an upgrade.
    if (level == 1) return;

    // The events for reaching the top go out at exactly level 5; other levels only send the
    // analytics report.
    if (level == 5) {
        if (Contains(name, "WashFactory1.WorkStation")) {
            FireTaskEvent("UpdateAllWashStationToTop");
        } else if (Contains(name, "PaintedFactory1.WorkStation")) {
            FireTaskEvent("UpdateAllPaintStationToTop");
        } else if (Contains(name, "StickerFactory1.WorkStation")) {
            FireTaskEvent("UpdateAllStickerStationToTop");
        } else if (Contains(name, "JunkYard1")) {
            FireTaskEvent("UpdateJunkYardToTop");
        }
    }
    ReportAnalyticsCustom("Upgrade", WithTimeAndDay({{"name", name}, {"level", int64_t{level}}}));
}

int GameData::GetBuildingUsedMoney(const std::string& name) {
    const auto& cache = Run().buildingUsedMoneyDict;
    if (const auto it = cache.find(name); it != cache.end()) return it->second;
    // Not remembered here: until SetBuildingUsedMoney is called for this name, each call reads the
    // store again.
    return PrefValues::ReadInt(PrefKeys::BuildingMoney(name), 0, 0, IntMax);
}

int GameData::GetBuildingUsedMoney(const std::string& name, int price) {
    const int used = GetBuildingUsedMoney(name);
    // A negative price counts as 0. With 700 stored and a price of 500 the answer is 500; the
    // stored 700 is not rewritten.
    const int ceiling = std::max(price, 0);
    if (used <= ceiling) return used;
    // A payment completes the moment it reaches the price and clears the amount, so more was never paid.
    engine::Log::Warning("Stored value of '" + PrefKeys::BuildingMoney(name) + "' is " +
                         std::to_string(used) + ", above the price " + std::to_string(ceiling) + "; using " +
                         std::to_string(ceiling));
    return ceiling;
}

void GameData::SetBuildingUsedMoney(const std::string& name, int money) {
    if (!NameUsable(name, "SetBuildingUsedMoney")) return;
    // A negative amount is corrected rather than refused, so the call still replaces the old
    // amount.
    if (money < 0) {
        engine::Log::Warning("SetBuildingUsedMoney: " + std::to_string(money) + " for '" + name +
                             "' is negative; 0 is stored");
        money = 0;
    }
    Run().buildingUsedMoneyDict[name] = money;
    engine::Prefs::SetInt(PrefKeys::BuildingMoney(name), money);
}

/* CARS */

bool GameData::IsUnlockedCar(const std::string& carName) {
    auto& cache = Run().unlockedCarDict;
    const auto it = cache.find(carName);
    // Only the value 1 means unlocked; any other stored number, such as 0 or 2, reads as locked.
    if (it != cache.end()) return it->second == 1;
    const int flag = PrefValues::ReadInt(PrefKeys::Car(carName), 0, IntMin, IntMax);
    cache[carName] = flag;
    return flag == 1;
}

void GameData::UnlockNewCar(const std::string& carName) {
    if (!NameUsable(carName, "UnlockNewCar")) return;
    Run().unlockedCarDict[carName] = 1;
    engine::Prefs::SetInt(PrefKeys::Car(carName), 1);
    engine::Prefs::SetInt(PrefKeys::NewItem(carName), 1);
    engine::Prefs::SetInt(PrefKeys::GarageNew, 1);

    // Each unlock puts the chance for the next car back to startRatio, from where failed checks in
    // CheckCanUnlockNewCar raise it again.
    Run().unlockRatio = startRatio;
    engine::Prefs::SetInt(PrefKeys::CarUnlockRatio, startRatio);

    // Raised after all the writes above, so a listener that calls IsUnlockedCar already gets true
    // for this car.
    OnShowUnlockNewCar.Raise(carName);
    OnCarUnlock.Raise();
    ReportAnalyticsCustom("UnlockCar", WithTimeAndDay({{"carName", carName}}));
    FireTaskEvent("UnlockCar");
    FireTaskEvent("UnlockAllCar");
}

bool GameData::CheckCanUnlockNewCar() {
    // A reference, so the changes below land in the run's remembered value.
    int& unlockRatio = Run().unlockRatio;
    // With nothing stored the ratio is 100, so the first check of a new player succeeds.
    if (unlockRatio == -1) unlockRatio = PrefValues::ReadInt(PrefKeys::CarUnlockRatio, 100, 0, 100);
    const int roll = engine::Random::Range(0, 100);
    // The comparison includes equality: at a ratio of 30, a roll of 30 succeeds and 31 fails.
    // Success leaves the ratio alone; UnlockNewCar resets it.
    if (unlockRatio >= roll) return true;
    // 100 always succeeds, so growing past it would change nothing.
    unlockRatio = std::min(unlockRatio + onceAddRatio, 100);
    // Stored after each failure, so the raised chance carries over to the next run.
    engine::Prefs::SetInt(PrefKeys::CarUnlockRatio, unlockRatio);
    return false;
}

bool GameData::IsCanLoadNewLockedCar() {
    return Run().isCanLoadNewLockedCar;
}

void GameData::SetIsCanLoadNewLockedCar(bool value) {
    Run().isCanLoadNewLockedCar = value;
}

/* RACE CARS AND RUNNER */

int GameData::GetAICarLevel() {
    if (aiCarLevel == -1) aiCarLevel = PrefValues::ReadInt(PrefKeys::AICarLevel, 1, 1, MAX_CAR_LEVEL);
    return aiCarLevel;
}

int GameData::GetPlayerCarLevel() {
    if (playerCarlevel == -1)
        playerCarlevel = PrefValues::ReadInt(PrefKeys::PlayerCarLevel, 1, 1, MAX_CAR_LEVEL);
    return playerCarlevel;
}

void GameData::AddAiCarLevelByChance() {
    if (engine::Random::Range(0, 100) > 50) return;
    const int level = GetAICarLevel();
    // The AI car may run ahead of the player's, within limits: with the player at 2, an AI level
    // of 5 is 3 ahead and still rises to 6, where the lead of 4 stops it until the player catches
    // up.
    if (level >= MAX_CAR_LEVEL || level - GetPlayerCarLevel() > 3) return;
    aiCarLevel = level + 1;
    engine::Prefs::SetInt(PrefKeys::AICarLevel, aiCarLevel);
    ReportAnalyticsCustom("AICarUpdate", WithTimeAndDay({{"level", int64_t{aiCarLevel}}}));
}

void GameData::AddPlayerCarLevel() {
    const int level = GetPlayerCarLevel();
    if (level < MAX_CAR_LEVEL) {
        playerCarlevel = level + 1;
        engine::Prefs::SetInt(PrefKeys::PlayerCarLevel, playerCarlevel);
        ReportAnalyticsCustom("PlayerCarUpdate", WithTimeAndDay({{"level", int64_t{playerCarlevel}}}));
    }
    // Raised even at MAX_CAR_LEVEL, where nothing is stored or reported.
    OnPlayerCarLevelChange.Raise();
}

void GameData::AddCrashCar() {
    // The stored count must be loaded before adding: counting up from the -1 marker would give 0
    // and overwrite the real number.
    if (crashCarCount == -1) crashCarCount = PrefValues::ReadInt(PrefKeys::CrashCarCount, 0, 0, IntMax);
    crashCarCount = PrefValues::SaturatingAdd(crashCarCount, 1);
    engine::Prefs::SetInt(PrefKeys::CrashCarCount, crashCarCount);
}

bool GameData::UseCrashCar() {
    if (crashCarCount == -1) crashCarCount = PrefValues::ReadInt(PrefKeys::CrashCarCount, 0, 0, IntMax);
    // Taking from an empty count is refused, which keeps it from falling to -1 and being mistaken
    // for not read yet.
    if (crashCarCount == 0) return false;
    --crashCarCount;
    engine::Prefs::SetInt(PrefKeys::CrashCarCount, crashCarCount);
    return true;
}

void GameData::FinishCreateCar() {
    FireTaskEvent("CreateCar");
    ReportAnalyticsCustom("FinishCreateCar", WithTimeAndDay({}));
    // The advert comes last and is skipped without an AdManager; the task event and the report
    // have gone out by then.
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAdWithAction();
}

void GameData::FinishDestoryCrashCar() {
    FireTaskEvent("DestoryCrashCar");
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAdWithAction();
}

int GameData::GetPlayerCarUsedMoney() {
    if (playerCarUsedMoney == -1)
        playerCarUsedMoney = PrefValues::ReadInt(PrefKeys::PlayerCarUsedMoney, 0, 0, IntMax);
    return playerCarUsedMoney;
}

void GameData::SetPlayerCarUsedMoney(int money) {
    if (money < 0) {
        engine::Log::Warning("SetPlayerCarUsedMoney: " + std::to_string(money) + " is negative; 0 is stored");
        money = 0;
    }
    playerCarUsedMoney = money;
    engine::Prefs::SetInt(PrefKeys::PlayerCarUsedMoney, money);
}

void GameData::AddPlayerCarUsedMoney(int moneyAdd) {
    FireTaskEvent("RacingCost", moneyAdd);
    // The sum stops at the largest int instead of overflowing. It is stored before
    // OnPlayerCarSmallBoost is raised, so listeners read the new total.
    SetPlayerCarUsedMoney(PrefValues::SaturatingAdd(GetPlayerCarUsedMoney(), moneyAdd));
    OnPlayerCarSmallBoost.Raise();
}

/* SWITCHES */

bool GameData::IsConfigB() {
    return ConfigSwitches::IsConfigB();
}

bool GameData::IsConfigNew() {
    return ConfigSwitches::IsConfigNew();
}

std::string GameData::GetConfigTestValue() {
    if (DevelopmentBuild) return "A";
    return RemoteValue("Test0727", "A");
}

int GameData::GetInterAdTestValue() {
    if (DevelopmentBuild) return 1;
    const std::string text = RemoteValue("NoTouchInter", "0");
    int64_t value = 0;
    // Parsed in 64 bits so that a number too large for an int is caught: "3000000000" parses,
    // exceeds 2147483647 and gives 0 with a warning.
    if (!PrefValues::ParseInt64(text, value) || value < IntMin || value > IntMax) {
        engine::Log::Warning("Remote value NoTouchInter '" + text + "' is not a number; 0 is used");
        return 0;
    }
    return static_cast<int>(value);
}

/* ANALYTICS AND TASKS */

void GameData::ReportAnalyticsCustom(const std::string& eventName, const AnalyticsParameters& parameters) {
    if (QZApplication* app = QZApplication::Current()) {
        app->ReportAnalyticsCustom(eventName, parameters);
        return;
    }
    // Without the application object (a scene started directly) the event still reaches the services.
    QZAnalyticsCustom::AnalyticsCustom(eventName, &parameters);
}

AnalyticsParameters GameData::WithTimeAndDay(AnalyticsParameters parameters) {
    // Both stay 0 when there is no GameManager, so the event still carries the two parameters,
    // placed after its own.
    int64_t time = 0;
    int64_t day = 0;
    if (GameManager* manager = GameManager::Instance()) {
        time = manager->GetGamePlayTime();
        day = manager->GetGamePlayDay();
    }
    parameters.emplace_back("time", time);
    parameters.emplace_back("day", day);
    return parameters;
}

void GameData::FireTaskEvent(std::string_view taskEventName, int amount) {
    OnTaskEvent.Raise(taskEventName, amount);
}

/* CACHE */

void GameData::ClearCache() {
    // Only forgets what is remembered; the preferences stay, and the next read of each value goes
    // back to them.
    RunCache& run = Run();
    run.buildingDataDict.clear();
    run.buildingLevelDict.clear();
    run.buildingUsedMoneyDict.clear();
    run.unlockedCarDict.clear();
    run.unlockRatio = -1;
    GameData& data = run.instance;
    data.aiCarLevel = -1;
    data.playerCarlevel = -1;
    data.crashCarCount = -1;
    data.playerCarUsedMoney = -1;
}

}  // namespace game
