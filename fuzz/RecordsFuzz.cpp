// JSON text through the game's record types. A record that reads must write JSON that reads back to the same
// record: writing it again gives the same text.
//
// Record types join this target by adding a line to LLVMFuzzerTestOneInput. Until the game's saved records
// exist, two stand-ins keep their shapes covered: a lot record (a vector of nested records) and a pose
// record.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonRecord.h"
#include "engine/data/PrefStore.h"
#include "engine/data/Prefs.h"
#include "game/config/CarTemplate.h"
#include "game/config/ShopTemplate.h"
#include "game/config/StickerTemplate.h"
#include "game/core/CarPartStorageDataEntity.h"
#include "game/core/CrashedCarStorageDataEntity.h"
#include "game/core/CreateCarStorageDataEntity.h"
#include "game/core/DataManager.h"
#include "game/core/StorageDataEntity.h"

namespace game {

// Table rows as JSON records: flat records of strings, integers, floats and flags.
GH_RECORD(CarTemplate, key, classno, price, isTaskLock, taskNo);
GH_RECORD(StickerTemplate, key, name, price, classno, OnceRewardGet, WhenHideRewardGet, RewardUnlockPercent,
          isTaskLock, taskNo);
GH_RECORD(ShopTemplate, key, id, price, connect);

}  // namespace game

namespace {

enum class FuzzCarStatus { Dirty = 0, Clean = 2, Painted = 4, Sticked = 6, Any = 999 };

// Shaped like a parking lot's saved cars.
struct FuzzParkedCar {
    std::string carName;
    FuzzCarStatus carStatus = FuzzCarStatus::Dirty;
    std::string stickerName;
};
GH_RECORD(FuzzParkedCar, carName, carStatus, stickerName);

struct FuzzLotRecord {
    std::string id;
    std::vector<FuzzParkedCar> CarData;
    std::vector<int> counts;
    std::vector<bool> flags;
};
GH_RECORD(FuzzLotRecord, id, CarData, counts, flags);

struct FuzzPoseRecord {
    std::string id;
    glm::vec3 position{0.0f, 0.0f, 0.0f};
    double time = 0.0;
    int64_t ticks = 0;
    uint8_t level = 1;
    std::vector<FuzzLotRecord> lots;
};
GH_RECORD(FuzzPoseRecord, id, position, time, ticks, level, lots);

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

template <class T>
void RoundTrip(std::string_view text) {
    T record{};
    if (!engine::FromJson(text, record)) return;
    const std::string written = engine::ToJson(record);
    T again{};
    Check(engine::FromJson(written, again));
    Check(engine::ToJson(again) == written);
}

// The game's own path for a stored record: whatever the text, loading gives a record that saves and loads
// back the same.
template <class T>
void StoredRoundTrip(std::string_view text) {
    engine::Prefs::SetString("fuzz", text);
    T record = game::DataManager::LoadData<T>("fuzz");
    record.id = "fuzz";
    record.SaveData();
    Check(game::DataManager::LoadData<T>("fuzz").ToJsonText() == record.ToJsonText());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetEcho(false);
        static std::unique_ptr<engine::PrefStore> store = engine::PrefStore::OpenInMemory();
        engine::Prefs::SetStore(store.get());
        return true;
    }();
    (void)ready;
    engine::Log::ClearCapture();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<game::CarTemplate>(text);
    RoundTrip<game::StickerTemplate>(text);
    RoundTrip<game::ShopTemplate>(text);
    RoundTrip<FuzzLotRecord>(text);
    RoundTrip<FuzzPoseRecord>(text);
    RoundTrip<game::CarPartStorageDataEntity>(text);
    RoundTrip<game::CrashedCarStorageDataEntity>(text);
    RoundTrip<game::StorageDataEntity>(text);
    RoundTrip<game::CreateCarStorageDataEntity>(text);
    StoredRoundTrip<game::CarPartStorageDataEntity>(text);
    StoredRoundTrip<game::CrashedCarStorageDataEntity>(text);
    StoredRoundTrip<game::StorageDataEntity>(text);
    StoredRoundTrip<game::CreateCarStorageDataEntity>(text);
    return 0;
}
