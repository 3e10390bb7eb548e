#pragma once
// The wreck pile on the crash ground. Tow trucks drop wrecks here while it has room; the crushing truck
// breaks them one by one. The pile's record lists its wrecks (model and colour) in arrival order, is written
// on every change and committed with the frame, and brings them back on start-up, dropped from above the pile
// one above the other.
//
// A wreck still on a tow truck is not the pile's: it is in no record, and a game ended before the truck
// unloads loses it (the trucks fetch a new one on their next trip). A stored record is never cut down to
// what the pile can hold: wrecks beyond the capacity come back too (the pile then counts as full until they
// are crushed); only entries that cannot be made (no model name, a model without a wreck) are dropped,
// logged.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/CrashedCarStorageDataEntity.h"
#include "game/core/EventDelegates.h"
#include "game/junkyard/StorageBase.h"

namespace game {

class CrashedCar;

class CrashedCarStorage : public StorageBase {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CrashedCarStorage>& type);

    int GetEmptyCount() const override;

    /// A tow truck drops `crashCar`: it joins the list, the record is written, and it hops from the truck
    /// onto a random spot of the drop area, landing in its recycle state. A wreck already on the pile is not
    /// added twice.
    void AddCar(CrashedCar* crashCar);
    /// `crashCar` leaves the list; the record is written.
    void RemoveCar(CrashedCar* crashCar);
    /// The wrecks on the pile, in arrival order (broken ones already gone).
    std::vector<CrashedCar*> Cars() const;

    /// The record key when the scene gives none.
    static constexpr const char* DefaultStorageName = "CrashedCarStorage";

    /* FIELDS */
    /// The record key.
    std::string storageName;
    /// Scene flag; not read.
    bool isInputStorage = false;
    /// Kept for the scene; never raised (OnStorageCountChange tells of every change).
    ED_Void_Go_I OnItemStorageCountChanged;
    CrashedCarStorageDataEntity storageDataEntity;
    std::vector<engine::Ref<CrashedCar>> crashedCarList;
    /// Where tipped wrecks land: a random spot within this half size around the pile's centre, this high.
    engine::Vec3 dropHalfSize{4, 0, 2.5f};
    float dropHeight = 2.0f;

  protected:
    void InitReal() override;
    void LoadData() override;
    void SaveData() override;

  private:
    void Recount();

    bool loaded_ = false;
};

}  // namespace game
