/*
 * Converts the building enums to their names and turns a stored integer back into a status. The
 * names come from switches that list every enumerator, with the empty string as the fallback. Only
 * BuildingStatus has a checked conversion from an integer here.
 */
#include "game/core/BuildingStatus.h"

namespace game {

std::string_view ToString(BuildingStatus status) {
    switch (status) {
        case BuildingStatus::LimitHide:
            return "LimitHide";
        case BuildingStatus::Locked:
            return "Locked";
        case BuildingStatus::PrepareBuild:
            return "PrepareBuild";
        case BuildingStatus::Builded:
            return "Builded";
    }
    // Reached only by a value cast from an integer outside 0 to 3. With no default case, compilers
    // that check switches can warn when a new enumerator lacks a name.
    return "";
}

std::string_view ToString(BuildingNames name) {
    switch (name) {
        case BuildingNames::None:
            return "None";
        case BuildingNames::JunkYard:
            return "JunkYard";
        case BuildingNames::WashFactory:
            return "WashFactory";
        case BuildingNames::PaintedFactory:
            return "PaintedFactory";
        case BuildingNames::Sold:
            return "Sold";
        case BuildingNames::TruckShop:
            return "TruckShop";
        case BuildingNames::DestroyerFactory:
            return "DestroyerFactory";
        case BuildingNames::NewCarParking:
            return "NewCarParking";
        case BuildingNames::StickerFactory:
            return "StickerFactory";
        case BuildingNames::Racing:
            return "Racing";
        case BuildingNames::CrashFactory:
            return "CrashFactory";
        case BuildingNames::Any:
            return "Any";
    }
    // The values jump from 10 to 999, so a cast 11, for example, ends here.
    return "";
}

std::string_view ToString(BuildingTypes type) {
    switch (type) {
        case BuildingTypes::None:
            return "None";
        case BuildingTypes::Factory:
            return "Factory";
        case BuildingTypes::ParkingIn:
            return "ParkingIn";
        case BuildingTypes::WorkStation:
            return "WorkStation";
        case BuildingTypes::ParkingOut:
            return "ParkingOut";
        case BuildingTypes::Shop:
            return "Shop";
        case BuildingTypes::Any:
            return "Any";
    }
    return "";
}

// The range test is enough because the statuses run from 0 to 3 without gaps: 3 gives Builded,
// while -1 and 4 give nullopt. A status added after Builded needs the upper bound moved, or it
// would be rejected.
std::optional<BuildingStatus> BuildingStatusFromInt(int value) {
    if (value < static_cast<int>(BuildingStatus::LimitHide) ||
        value > static_cast<int>(BuildingStatus::Builded))
        return std::nullopt;
    return static_cast<BuildingStatus>(value);
}

}  // namespace game
