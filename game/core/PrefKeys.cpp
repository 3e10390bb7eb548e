/*
 * Builds preference keys by joining a fixed prefix or suffix to a name, with no lookup and no
 * shared state. Building, Record and Product add nothing to the name, so those names must differ
 * from one another and from the fixed keys, or two values would land under one key.
 */
#include "game/core/PrefKeys.h"

namespace game {

namespace {
std::string Join(std::string_view a, std::string_view b) {
    std::string out;
    // Reserves the exact final length, so the two appends need no further growth.
    out.reserve(a.size() + b.size());
    out.append(a).append(b);
    return out;
}
}  // namespace

std::string PrefKeys::LaunchesOn(const engine::Date& date) {
    return date.ToString();
}

std::string PrefKeys::Building(std::string_view buildingName) {
    return std::string(buildingName);
}

std::string PrefKeys::BuildingLevel(std::string_view buildingName) {
    return Join(buildingName, "_level");
}

std::string PrefKeys::BuildingMoney(std::string_view buildingName) {
    return Join(buildingName, "Money");
}

std::string PrefKeys::Car(std::string_view carName) {
    return Join("Car_", carName);
}

std::string PrefKeys::NewItem(std::string_view itemName) {
    return Join("NewItem_", itemName);
}

std::string PrefKeys::Record(std::string_view storageName) {
    return std::string(storageName);
}

// Takes a finished key, not a bare name: "Lot" becomes "Lot.corrupt", beside the record it came
// from.
std::string PrefKeys::CorruptRecord(std::string_view recordKey) {
    return Join(recordKey, ".corrupt");
}

std::string PrefKeys::StationCars(std::string_view groupName) {
    return Join(groupName, "WorkStation");
}

std::string PrefKeys::CrusherCars(std::string_view buildingName) {
    return Join(buildingName, "Queue");
}

std::string PrefKeys::Sticker(std::string_view stickerName) {
    return Join("Sticker_", stickerName);
}

std::string PrefKeys::TaskData(std::string_view taskEventName) {
    return Join("TaskData_", taskEventName);
}

std::string PrefKeys::TaskStatus(std::string_view taskId) {
    return Join("TaskStatus_", taskId);
}

std::string PrefKeys::Daily(int playDay) {
    // The temporary string lives until Join returns, so the view of it stays valid; day 3 gives
    // "daily_3".
    return Join("daily_", std::to_string(playDay));
}

std::string PrefKeys::Product(std::string_view productId) {
    return std::string(productId);
}

}  // namespace game
