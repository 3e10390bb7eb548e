#pragma once
// On the player's truck root: shows the truck of the truck shop's level (allTrucks[level - 1], the others
// hidden) and swaps it at the truck's place, with a level-up burst, whenever the level changes; the cars on
// the old trailer move onto the new one. Owning the truck pack raises the shop to the top level at once.
//
// It keeps the record of the cars aboard its trucks' trailers (PrefKeys::TrailerCars, seat order): the
// trailers have it rewritten on every change, and the next start seats the stored cars on the trailer of the
// truck shown then, once the lots have had their load delay.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class BuildingName;
class TruckHead;

class TruckControl : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<TruckControl>& type);
    /// The shop level the truck pack gives.
    static constexpr int TruckPackLevel = 9;
    /// The burst made on a truck that has just been swapped in.
    static constexpr const char* LevelUpEffect = "Effect/Prefabs/Effect_Moinotaur_LevelUp";

    /// Reads the shop's level, listens to building changes and the purchase status, shows the level's truck.
    void Awake() override;
    /// Restores the stored trailer cars after the lots' load delay.
    void Start() override;

    /* TRUCKS */
    /// Hides every truck and shows the one of truckLevel.
    void LoadTruck();
    /// Follows the shop's level: when it changed, the new level's truck replaces the shown one where it
    /// stands, with the level-up burst, and takes over its cars (TruckTrailer::TakeOverCars).
    void ChangeTruck();
    /// The truck pack is owned: the shop goes up to TruckPackLevel (unless it is there or past it) and the
    /// truck follows.
    void ApplyTruckPack();
    /// The tractor of the shown truck, or none.
    TruckHead* CurrentTruckHead() const;

    /* RECORDS */
    /// Seats the stored cars on the shown truck's trailer (once; entries that cannot be made are logged and
    /// stay in the store until the next change).
    void LoadData();
    /// Writes the cars aboard every trailer of the trucks, the shown truck's first (the stored cars are
    /// restored first).
    void SaveData();

    /* FIELDS */
    /// One truck per shop level, index = level - 1.
    std::vector<engine::Ref<engine::GameObject>> allTrucks;
    /// The truck shop; unset, the shop is found by buildingNameStr.
    engine::Ref<BuildingName> truckShopBuildingName;
    std::string buildingNameStr = "TruckShop1";
    int truckLevel = 1;
    engine::Ref<engine::GameObject> mCurrentTruckGo;

  private:
    void OnIapStatusChanged();
    int ReadShopLevel() const;
    bool loaded_ = false;
    // The truck object for `level`, clamped to the list (logged when out of it); none for an empty list.
    engine::GameObject* TruckFor(int level) const;
};

}  // namespace game
