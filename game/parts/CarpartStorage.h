#pragma once
// A stack of car parts (a truck bed, a factory's input): numbered slots of a PlaceGrid, a capacity, parts
// handed out by kind from the top, and the kinds of the stored parts kept under the storage's name. When a
// lower slot empties, the parts above drop into it, but only once no part is still flying into its slot.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/CarPartStorageDataEntity.h"
#include "game/core/EventDelegates.h"
#include "game/parts/CarPartName.h"

namespace game {

class Carpart;
class PlaceGrid;

class CarpartStorage : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CarpartStorage>& type);

    /* LIFECYCLE */
    void Awake() override;
    /// Once: finds the grid (inactive children too), loads the record and rebuilds the stored parts.
    void InitStorage();

    /* COUNTS */
    /// Non-empty slots.
    int GetItemStoredCount();
    int GetEmptySlotCount() { return GetMaxStorageCapacity() - GetItemStoredCount(); }
    int GetMaxStorageCapacity() const { return maxStorageCapacity; }
    /// Capacity ≥ stored + amount.
    virtual bool CanStoreItem(int amount);
    /// A hook for a capacity that depends on other state.
    virtual int GetTotalMaxStorageCapacity() const { return maxStorageCapacity; }
    bool IsItemMoving() const { return movingItemCount > 0; }
    /// Parts of `kind` still flying into their slots.
    int MovingCount(CarPartName kind) const;

    /* STORING */
    /// Stores a part that already exists: false (logged, the part untouched) when there is no room.
    bool TryStoreItem(Carpart* itemBase, int delayIndex);
    /// Makes `amount` parts of `carPartName` from the pool and stores them; with less room, fills the room.
    /// False when nothing could be stored. Each part flies into its slot from the world point `posWorld`;
    /// `itemData` is not used.
    bool TryCreateAndStoreItem(CarPartName carPartName, const engine::Vec3& posWorld, int amount,
                               int itemData = 0);

    /* TAKING */
    /// Up to `amount` parts of `carPartName`, highest slot first. The parts stay in the scene under the grid;
    /// the caller owns them.
    std::vector<Carpart*> TryGetItem(CarPartName carPartName, int amount);
    bool TryGetItemWithType(CarPartName itemSO, std::vector<Carpart*>& outItemBaseList, int amount);
    /// Up to `amount` parts of any kind, highest slot first.
    std::vector<Carpart*> TryGetItem(int amount);
    bool TryGetItem(std::vector<Carpart*>& outItemBaseList, int amount);
    /// Removes one given part; false when it is not stored here.
    bool TryGetItem(Carpart* item);
    bool TryGetStoredItem(Carpart* item, int& itemIndex);

    /* CLEARING */
    /// Every part back to the pool, the record written empty.
    virtual void TryCleanStoreItems();
    /// Every part back to the pool, the record left as it is.
    virtual void ClearStorageItem();
    /// Rebuilds the stack from what was last written.
    virtual void ReloadStorage();

    /* IN FLIGHT */
    void ItemMoving(CarPartName carPartName);
    void ItemMoveEnd(CarPartName carPartName);

    /// The part in slot `index` (none when empty or not a slot).
    Carpart* ItemAt(int index) const;
    /// Number of slots made so far.
    int SlotCount() const { return static_cast<int>(itemDict.size()); }
    PlaceGrid* Grid() const;
    const CarPartStorageDataEntity& Record() const { return mStorageDataEntity; }

    /* FIELDS */
    std::string storageName;
    bool isInputStorage = false;
    ED_Void_Go_I OnItemStorageCountChanged;
    int maxStorageCapacity = 20;

  protected:
    virtual void LoadStorageItem();
    virtual void CaculateStoredCount();
    virtual void SortStoreItems();
    virtual void StoreAndMoveItem(Carpart* item, int delayIndex);
    virtual int SetStoreIndex(Carpart* item);
    virtual void SaveStorageData();
    virtual void LoadStorageData();

  private:
    void StoreCountChangeEvent();
    std::vector<Carpart*> Take(const CarPartName* kind, int amount);
    void RecycleAll();
    Carpart* NewPart(CarPartName kind);

    CarPartStorageDataEntity mStorageDataEntity;
    bool hasRecord_ = false;
    engine::Ref<PlaceGrid> mPlaceGrid;
    bool isInitStorage = false;
    std::map<int, engine::Ref<Carpart>> itemDict;
    int tempAmount = -1;
    int movingItemCount = 0;
    std::map<CarPartName, int> mItemMovingDict;
};

}  // namespace game
