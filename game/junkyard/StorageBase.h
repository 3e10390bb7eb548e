#pragma once
// Common base of every storage that holds whole cars or money: the crashed-car pile, the parking lots, the
// customers' queues, the truck's trailer, the money box and the starting money pile. It keeps the counts that
// trucks, lots and warnings read, and announces every change of them.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "game/core/EventDelegates.h"

namespace game {

class StorageBase : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<StorageBase>& type);
    /// Runs InitReal once (also from Awake); storages load their records there.
    void Init();
    void Awake() override;

    /// Cars (or notes) held now.
    virtual int GetCurrentCount() const { return CurrentCount; }
    virtual void SetCurrentCount(int count) { CurrentCount = count; }
    /// Room left. The base answers the stored field; derived storages answer
    /// MaxCapacity - CurrentCount - tempMovingCount.
    virtual int GetEmptyCount() const { return EmptyCount; }

    /* FIELDS */
    int MaxCapacity = 1;
    int CurrentCount = 0;
    int EmptyCount = 0;
    /// Cars already promised to this storage and still on their way.
    int tempMovingCount = 0;
    bool isInit = false;

    /// Raised after every change of the counts.
    ED_Void OnStorageCountChange;

  protected:
    /// The storage's own start-up, run once by Init or Awake.
    virtual void InitReal() {}
    virtual void LoadData() {}
    virtual void SaveData() {}
};

}  // namespace game
