#pragma once
// The identity of one building: which building it is, what kind, and its number. Its name ("JunkYard1",
// "PaintedFactory1.WorkStation1") is the key of the building's saved state and of its table rows.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/BuildingStatus.h"

namespace game {

class BuildingName : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<BuildingName>& type);
    /// A part type (parking or work station) carries no building value of its own.
    void Awake() override;

    /* NAMES */
    /// A factory or shop: the building value's name and `no` ("TruckShop1"). A parking entry, work station or
    /// parking exit: the nearest other BuildingName among the parents (inactive ones too), ".", the type's
    /// name and `no` ("PaintedFactory1.WorkStation1"). Anything else, or a part without a parent building:
    /// "" and the error "Can't find building" + the object's name. Cached once found.
    const std::string& GetBuildingName();
    /// The name of the nearest other BuildingName among the parents; "" when there is none.
    std::string GetParentBuildingName();

    /* EDITING */
    /// Sets the type; a part type forces mBuildingName to None.
    void SetBuildType(BuildingTypes type);
    /// Sets `no` from the digits of the object's name ("ParkingIn12" gives 12); leaves it when there are
    /// none.
    void SetNo();
    /// Logs every building name in the loaded scenes, and "Duplicate name:" + the name for each repeat.
    static void TestShowAllName();

    /// True for the part types named after their parent building.
    static bool IsPartType(BuildingTypes type);

    /* FIELDS */
    BuildingNames mBuildingName = BuildingNames::None;
    BuildingTypes mBuildType = BuildingTypes::None;
    int32_t no = 1;
    std::string buildNameStr;
    std::string parentBuildNameStr;

  private:
    BuildingName* FindParentBuilding() const;
};

}  // namespace game
