#pragma once
// The building enums: a building's unlock state, the kinds of building and the kinds of part inside one. All
// three are stored as their integer values.

#include <optional>
#include <string_view>

namespace game {

/// Unlock state of a building. A building never written reads as LimitHide.
enum class BuildingStatus { LimitHide = 0, Locked = 1, PrepareBuild = 2, Builded = 3 };

/// The site's buildings; the name of a factory or shop starts with its value's name ("JunkYard1").
enum class BuildingNames {
    None = 0,
    JunkYard = 1,
    WashFactory = 2,
    PaintedFactory = 3,
    Sold = 4,
    TruckShop = 5,
    DestroyerFactory = 6,
    NewCarParking = 7,
    StickerFactory = 8,
    Racing = 9,
    CrashFactory = 10,
    Any = 999,
};

/// What a building is; parts of a building are named after their type ("PaintedFactory1.WorkStation1").
enum class BuildingTypes {
    None = 0,
    Factory = 1,
    ParkingIn = 2,
    WorkStation = 3,
    ParkingOut = 4,
    Shop = 5,
    Any = 999
};

/// The value's name ("Builded"); "" for a value outside the enum.
std::string_view ToString(BuildingStatus status);
/// The value's name ("JunkYard"); "" for a value outside the enum.
std::string_view ToString(BuildingNames name);
/// The value's name ("WorkStation"); "" for a value outside the enum.
std::string_view ToString(BuildingTypes type);

/// The status a stored integer stands for; none for an integer outside the enum.
std::optional<BuildingStatus> BuildingStatusFromInt(int value);

}  // namespace game
