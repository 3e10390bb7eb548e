/*
 * Keeps a stack of car parts in step with a saved list of their kinds. InitStorage reads the
 * record and rebuilds the parts; from then on the slots in itemDict lead, and SaveStorageData
 * rewrites the record from them when a part is stored or taken. A stored part gets its slot at
 * once and flies there afterwards, so the counts include parts in flight, while movingItemCount
 * holds back the sorting until the last one lands. A taken part leaves a null slot, not a missing
 * key: slots stay numbered 0 to size - 1, which storing and sorting rely on.
 */
#include "game/parts/CarpartStorage.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/core/DataManager.h"
#include "game/core/PoolManager.h"
#include "game/parts/Carpart.h"
#include "game/parts/PlaceGrid.h"

namespace game {

namespace {

// A part whose object is being destroyed still resolves until the end of the frame; it holds no slot.
Carpart* Live(const engine::Ref<Carpart>& held) {
    Carpart* part = held.Get();
    return part != nullptr && !part->gameObject().IsDestroying() ? part : nullptr;
}

}  // namespace

// Does nothing when an earlier call, such as TryStoreItem, has already set the storage up.
void CarpartStorage::Awake() {
    InitStorage();
}

void CarpartStorage::InitStorage() {
    if (isInitStorage) return;
    // Set before the work starts, because LoadStorageData calls InitStorage itself; with the flag
    // still false the two would call one another without end.
    isInitStorage = true;
    mPlaceGrid = GetComponentInChildren<PlaceGrid>(true);
    if (!mPlaceGrid)
        engine::Log::Error("CarpartStorage " + storageName + ": no PlaceGrid among the children");
    LoadStorageData();
    if (itemDict.empty()) LoadStorageItem();
}

void CarpartStorage::LoadStorageData() {
    InitStorage();
    // When LoadStorageData is entered first, its InitStorage call comes back through here and
    // reads the record, and the outer call then skips the read. ReloadStorage clears the flag to
    // force a fresh one.
    if (!hasRecord_) {
        hasRecord_ = true;
        mStorageDataEntity = DataManager::LoadData<CarPartStorageDataEntity>(storageName);
        if (mStorageDataEntity.id.empty()) {
            mStorageDataEntity.id = storageName;
            mStorageDataEntity.SaveData();
        }
    }
    // The base GetTotalMaxStorageCapacity returns this same field, so the value changes only
    // through an override.
    maxStorageCapacity = GetTotalMaxStorageCapacity();
}

void CarpartStorage::LoadStorageItem() {
    PlaceGrid* grid = mPlaceGrid.Get();
    // Advances only for parts really made, so a skipped kind leaves no gap: a record of Paint, an
    // unknown kind and Tire fills slots 0 and 1.
    int slot = 0;
    for (const int value : mStorageDataEntity.CarPartData) {
        // A record edited by hand or written by another build may name a kind that has no part: skip it
        // rather than leave a hole in the stack.
        if (!IsPartKind(value)) {
            engine::Log::Warning("CarpartStorage " + storageName + ": unknown part kind " +
                                 std::to_string(value));
            continue;
        }
        Carpart* part = NewPart(static_cast<CarPartName>(value));
        if (part == nullptr) continue;
        part->ReloadItem(grid ? grid->GetLocalPosition(slot) : engine::Vec3(0),
                         grid ? &grid->gameObject() : &gameObject());
        itemDict[slot] = part;
        ++slot;
    }
    // More parts than room (a capacity lowered in a later build, a record edited by hand): every part is
    // kept, since they are the player's; the storage takes no more until it has been emptied below its
    // capacity.
    if (slot > GetMaxStorageCapacity())
        engine::Log::Warning("CarpartStorage " + storageName + ": the record holds " + std::to_string(slot) +
                             " parts, more than the capacity of " + std::to_string(GetMaxStorageCapacity()) +
                             "; all are kept");
    CaculateStoredCount();
}

PlaceGrid* CarpartStorage::Grid() const {
    return mPlaceGrid.Get();
}

// Returns null when there is no pool, no object or no Carpart on the object, so callers must
// check. The part has no slot yet; that is left to the caller.
Carpart* CarpartStorage::NewPart(CarPartName kind) {
    PoolManager* pool = PoolManager::Instance();
    if (pool == nullptr) return nullptr;
    PlaceGrid* grid = mPlaceGrid.Get();
    engine::GameObject* go =
        pool->CreatePool(CarPartResourcePath(kind), grid ? &grid->gameObject() : nullptr);
    if (go == nullptr) return nullptr;
    Carpart* part = go->GetComponent<Carpart>();
    if (part == nullptr) {
        engine::Log::Error("CarpartStorage: the part resource " + CarPartResourcePath(kind) +
                           " has no Carpart");
        if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(go);
        return nullptr;
    }
    return part;
}

// Null slots and parts being destroyed are left out, so the result can be lower than SlotCount.
void CarpartStorage::CaculateStoredCount() {
    tempAmount = static_cast<int>(std::count_if(
        itemDict.begin(), itemDict.end(), [](const auto& slot) { return Live(slot.second) != nullptr; }));
}

int CarpartStorage::GetItemStoredCount() {
    // -1 marks the cached count as stale; SetStoreIndex sets it when it fills a slot.
    if (tempAmount == -1) CaculateStoredCount();
    return tempAmount;
}

// With a capacity of 20 and 18 stored, an amount of 2 fits (20 >= 20) and 3 does not (20 < 21).
// Parts in flight count as stored.
bool CarpartStorage::CanStoreItem(int amount) {
    return GetMaxStorageCapacity() >= GetItemStoredCount() + amount;
}

int CarpartStorage::MovingCount(CarPartName kind) const {
    const auto it = mItemMovingDict.find(kind);
    return it == mItemMovingDict.end() ? 0 : it->second;
}

Carpart* CarpartStorage::ItemAt(int index) const {
    // Looks up with find, since operator[] would add a slot for an unknown index and break the
    // unbroken numbering.
    const auto it = itemDict.find(index);
    return it == itemDict.end() ? nullptr : Live(it->second);
}

bool CarpartStorage::TryStoreItem(Carpart* itemBase, int delayIndex) {
    if (itemBase == nullptr) return false;
    // A part handed over before this storage woke (a belt restored earlier in the scene) joins the stored
    // parts: storing into the empty list would write the record over them.
    InitStorage();
    if (!CanStoreItem(1)) {
        engine::Log::Info(std::string("TryStoreItem fail itemBase.CanCollect:") +
                          CarPartNameText(itemBase->carPartName));
        return false;
    }
    StoreAndMoveItem(itemBase, delayIndex);
    return true;
}

bool CarpartStorage::TryCreateAndStoreItem(CarPartName carPartName, const engine::Vec3& posWorld, int amount,
                                           int /*itemData*/) {
    InitStorage();
    int count = amount;
    // With 18 of 20 stored and an amount of 5, count becomes 2. A storage loaded above its
    // capacity gives a negative count, which the next line refuses.
    if (!CanStoreItem(amount)) count = GetMaxStorageCapacity() - GetItemStoredCount();
    if (count <= 0) return false;
    bool stored = false;
    for (int i = 0; i < count; ++i) {
        Carpart* part = NewPart(carPartName);
        if (part == nullptr) break;  // a missing resource stays missing for the rest of the batch
        // A pooled part still stands wherever it was recycled: every new one starts at the caller's point.
        part->transform().SetPosition(posWorld);
        part->transform().SetRotation(engine::Quat(1, 0, 0, 0));
        StoreAndMoveItem(part, 0);
        stored = true;
    }
    return stored;
}

void CarpartStorage::StoreAndMoveItem(Carpart* item, int delayIndex) {
    // The slot is taken and the flight counted before MoveTo starts, so the landing callback finds
    // a count to lower and no other part can be given the same slot.
    const int slot = SetStoreIndex(item);
    ItemMoving(item->carPartName);
    PlaceGrid* grid = mPlaceGrid.Get();
    // The flight may outlast the storage, so the callback holds a Ref and checks it on landing
    // instead of keeping a raw pointer.
    const engine::Ref<CarpartStorage> self(this);
    item->MoveTo(grid ? &grid->gameObject() : &gameObject(),
                 grid ? grid->GetLocalPosition(slot) : engine::Vec3(0), delayIndex, [self](CarPartName kind) {
                     CarpartStorage* s = self.Get();
                     if (s != nullptr && !s->gameObject().IsDestroying()) s->ItemMoveEnd(kind);
                 });
    StoreCountChangeEvent();
}

// Reuses the lowest empty slot, otherwise appends: with slots 0 to 6 and slot 3 empty it returns
// 3, with all seven held it returns 7. Appending at size() works only while the keys have no gaps.
int CarpartStorage::SetStoreIndex(Carpart* item) {
    int slot = -1;
    for (auto& [index, held] : itemDict) {
        if (!Live(held)) {
            slot = index;
            break;
        }
    }
    if (slot < 0) slot = static_cast<int>(itemDict.size());
    itemDict[slot] = item;
    tempAmount = -1;
    SaveStorageData();
    return slot;
}

void CarpartStorage::ItemMoving(CarPartName carPartName) {
    ++movingItemCount;
    ++mItemMovingDict[carPartName];
}

void CarpartStorage::ItemMoveEnd(CarPartName carPartName) {
    // A landing that was never announced (or reported twice) must not push the counts below zero, or the
    // stack would settle while parts are still in the air.
    movingItemCount = std::max(0, movingItemCount - 1);
    int& kind = mItemMovingDict[carPartName];
    kind = std::max(0, kind - 1);
    // When this was the last part in flight, the call also runs the sort that was held back.
    StoreCountChangeEvent();
}

// Recounts first, so listeners get the new number, and sorts before telling them, so they see the
// settled stack. Sorting moves parts between slots and leaves the count unchanged.
void CarpartStorage::StoreCountChangeEvent() {
    CaculateStoredCount();
    if (!IsItemMoving()) SortStoreItems();
    OnItemStorageCountChanged(engine::Ref<engine::GameObject>(&gameObject()), GetItemStoredCount());
}

void CarpartStorage::SortStoreItems() {
    PlaceGrid* grid = mPlaceGrid.Get();
    if (grid == nullptr) return;
    const int floorSize = grid->FloorSize();
    // A step of 0 would keep the inner loop below from ever ending.
    if (floorSize <= 0) return;
    std::vector<std::pair<Carpart*, engine::Vec3>> moved;
    const int slots = static_cast<int>(itemDict.size());
    for (int i = 0; i < slots; ++i) {
        if (Live(itemDict[i])) continue;
        // Searches the same column upwards, one floor at a time, and takes the nearest part. With
        // a floor of 4 and slots 1 and 5 empty, the part in slot 9 drops to slot 1; with only slot
        // 1 empty, 5 drops to 1 and then 9 to 5.
        for (int j = i + floorSize; j < slots; j += floorSize) {
            Carpart* above = Live(itemDict[j]);
            if (above == nullptr) continue;
            itemDict[i] = above;
            itemDict[j] = nullptr;
            moved.emplace_back(above, grid->GetLocalPosition(i));
            break;
        }
    }
    // The pass is ascending, so a part that dropped sits below every slot still to come and never drops
    // twice.
    for (auto& [part, pos] : moved)
        part->SortMove(pos);
}

// Shared by the TryGetItem variants that take an amount; a null `kind` matches every kind. The map
// yields slots in ascending order, so the reversed list starts at the top: matches in slots 1, 3
// and 4 with an amount of 2 give the parts of 4 and 3. An amount of 0 or less takes nothing.
std::vector<Carpart*> CarpartStorage::Take(const CarPartName* kind, int amount) {
    InitStorage();
    std::vector<int> found;
    for (auto& [index, held] : itemDict) {
        Carpart* part = Live(held);
        if (part != nullptr && (kind == nullptr || part->carPartName == *kind)) found.push_back(index);
    }
    std::reverse(found.begin(), found.end());
    std::vector<Carpart*> result;
    for (const int index : found) {
        if (static_cast<int>(result.size()) >= amount) break;
        result.push_back(itemDict[index].Get());
        // The slot is emptied, not erased, to keep the numbering unbroken for SetStoreIndex and
        // SortStoreItems.
        itemDict[index] = nullptr;
    }
    if (!result.empty()) SaveStorageData();
    // Runs even when nothing was taken, so listeners are called with an unchanged count too.
    StoreCountChangeEvent();
    if (!IsItemMoving()) SortStoreItems();
    return result;
}

std::vector<Carpart*> CarpartStorage::TryGetItem(CarPartName carPartName, int amount) {
    return Take(&carPartName, amount);
}

bool CarpartStorage::TryGetItemWithType(CarPartName itemSO, std::vector<Carpart*>& outItemBaseList,
                                        int amount) {
    std::vector<Carpart*> taken = TryGetItem(itemSO, amount);
    // On failure the caller's list keeps its old contents; on success it is replaced, not added
    // to.
    if (taken.empty()) return false;
    outItemBaseList = std::move(taken);
    return true;
}

std::vector<Carpart*> CarpartStorage::TryGetItem(int amount) {
    return Take(nullptr, amount);
}

bool CarpartStorage::TryGetItem(std::vector<Carpart*>& outItemBaseList, int amount) {
    std::vector<Carpart*> taken = TryGetItem(amount);
    if (taken.empty()) return false;
    outItemBaseList = std::move(taken);
    return true;
}

bool CarpartStorage::TryGetItem(Carpart* item) {
    int index = -1;
    return TryGetStoredItem(item, index);
}

// `itemIndex` is the slot the part held before the sort that may follow, or -1 when it is not
// stored here.
bool CarpartStorage::TryGetStoredItem(Carpart* item, int& itemIndex) {
    itemIndex = -1;
    if (item == nullptr) return false;
    for (auto& [index, held] : itemDict) {
        // Compares the raw reference instead of using Live, so a part already being destroyed can
        // still be taken out.
        if (held.Get() != item) continue;
        held = nullptr;
        itemIndex = index;
        SaveStorageData();
        StoreCountChangeEvent();
        // Leaves the loop at once, since listeners of the count event may have changed the map
        // being walked.
        return true;
    }
    return false;
}

// Writes the kinds in slot order without the empty slots, so a stack with gaps comes back packed:
// Paint in slot 0 and Tire in slot 2 reload into slots 0 and 1.
void CarpartStorage::SaveStorageData() {
    mStorageDataEntity.id = storageName;
    mStorageDataEntity.CarPartData.clear();
    for (auto& [index, held] : itemDict)
        if (Carpart* part = Live(held))
            mStorageDataEntity.CarPartData.push_back(static_cast<int>(part->carPartName));
    mStorageDataEntity.Store();
}

// Empties the map before recycling, so code run by Recycle finds no stored parts and cannot
// disturb the loop. Callers must refresh the count themselves.
void CarpartStorage::RecycleAll() {
    std::vector<Carpart*> parts;
    for (auto& [index, held] : itemDict)
        if (Carpart* part = Live(held)) parts.push_back(part);
    itemDict.clear();
    for (Carpart* part : parts)
        part->Recycle();
}

// Saving after the slots are emptied is what writes the empty record. The count event is not
// raised here.
void CarpartStorage::TryCleanStoreItems() {
    RecycleAll();
    CaculateStoredCount();
    SaveStorageData();
}

// Before initialisation there are no parts to return. Call ReloadStorage before storing again,
// because the next store rewrites the record from the slots alone.
void CarpartStorage::ClearStorageItem() {
    if (!isInitStorage) return;
    RecycleAll();
    CaculateStoredCount();
}

// The parts go first because LoadStorageItem numbers from slot 0 and expects an empty list. A
// storage not yet initialised needs no reload: its first InitStorage reads the record anyway.
void CarpartStorage::ReloadStorage() {
    if (!isInitStorage) return;
    RecycleAll();
    hasRecord_ = false;
    mStorageDataEntity = CarPartStorageDataEntity{};
    LoadStorageData();
    LoadStorageItem();
}

// The contents are not among the fields: they come from the record kept under storageName, so a
// changed name leads to another record.
void CarpartStorage::Reflect(engine::TypeBuilder<CarpartStorage>& type) {
    type.Field("storageName", &CarpartStorage::storageName)
        .Field("isInputStorage", &CarpartStorage::isInputStorage)
        .Field("maxStorageCapacity", &CarpartStorage::maxStorageCapacity);
}

}  // namespace game
