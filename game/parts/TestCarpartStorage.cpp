/*
 * Moves parts from a truck's storage into the depot's own while trigger callbacks report the
 * truck. Both callbacks go through Unload, which checks the tag, finds the truck and asks
 * UnloadFrom for one small batch. The depot's count-changed event and a successful unload both end
 * in RefreshView, which recomputes the display from the storage. Awake has to settle the storage
 * reference before Start subscribes to it.
 */
#include "game/parts/TestCarpartStorage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartStorage.h"
#include "game/vehicles/CrashTruck.h"

namespace game {

void TestCarpartStorage::Awake() {
    // A storage that is already assigned is kept; the search only fills an empty reference.
    if (carpartStorage.Get() == nullptr) carpartStorage = GetComponentInChildren<CarpartStorage>(true);
}

void TestCarpartStorage::Start() {
    if (CarpartStorage* storage = carpartStorage.Get()) {
        // The event's arguments are ignored because RefreshView reads the totals from the storage
        // itself.
        storage->OnItemStorageCountChanged.Connect(
            this, [this](engine::Ref<engine::GameObject>, int) { RefreshView(); });
    }
    RefreshView();
}

void TestCarpartStorage::OnTriggerEnter(engine::Collider& other) {
    Unload(other);
}

void TestCarpartStorage::OnTriggerStay(engine::Collider& other) {
    Unload(other);
}

void TestCarpartStorage::Unload(engine::Collider& other) {
    if (!other.CompareTagInBody(Truck_Tag)) return;
    // The truck of this collider, every time: a depot that kept the first truck it saw would unload that one
    // while another (or the transport truck) stood in its zone.
    CrashTruck* truck = other.GetComponentInParent<CrashTruck>();
    if (truck == nullptr) return;
    // Recorded before the transfer, so a truck that had no part to give is remembered too.
    crashTruck = truck;
    if (UnloadFrom(truck) > 0) RefreshView();
}

int TestCarpartStorage::UnloadFrom(CrashTruck* truck) {
    CarpartStorage* depot = carpartStorage.Get();
    CarpartStorage* bed = truck != nullptr ? truck->Storage() : nullptr;
    // A truck whose storage is the depot itself is refused: its parts would only leave and
    // re-enter the same stack.
    if (depot == nullptr || bed == nullptr || bed == depot) return 0;
    // With one free slot this is min(2, 1) = 1, so no part is taken from the truck without a
    // counted place for it.
    const int room = std::min(PartsPerStep, depot->GetEmptySlotCount());
    if (room <= 0) return 0;
    std::vector<Carpart*> parts;
    if (!bed->TryGetItem(parts, room)) return 0;
    // Counts only parts the depot accepted; one handed back to the truck does not add to it.
    int moved = 0;
    for (Carpart* part : parts) {
        if (depot->TryStoreItem(part, 0)) {
            ++moved;
            continue;
        }
        // Cannot happen while the room was counted above; should it, the part goes back rather than being
        // left outside both stacks.
        if (!bed->TryStoreItem(part, 0)) {
            engine::Log::Error(std::string("TestCarpartStorage: a ") + CarPartNameText(part->carPartName) +
                               " fitted neither storage and was recycled");
            part->Recycle();
        }
    }
    return moved;
}

void TestCarpartStorage::RefreshView() {
    CarpartStorage* storage = carpartStorage.Get();
    if (storage == nullptr) return;
    const int capacity = storage->GetMaxStorageCapacity();
    const int stored = storage->GetItemStoredCount();
    // With 30 of 40 stored the bar is at 0.75 and the text reads 10. A capacity of 0 shows a full
    // bar, which also avoids dividing by zero, and the text reads 0.
    if (engine::SpriteRenderer* bar = fillSprite.Get())
        bar->fillAmount =
            capacity > 0 ? std::clamp(static_cast<float>(stored) / static_cast<float>(capacity), 0.0f, 1.0f)
                         : 1.0f;
    if (engine::TextMesh* text = countText.Get()) text->text = std::to_string(std::max(0, capacity - stored));
}

void TestCarpartStorage::Reflect(engine::TypeBuilder<TestCarpartStorage>& type) {
    type.Field("fillSprite", &TestCarpartStorage::fillSprite)
        .Field("carpartStorage", &TestCarpartStorage::carpartStorage)
        .Field("countText", &TestCarpartStorage::countText)
        .Field("crashTruck", &TestCarpartStorage::crashTruck);
}

}  // namespace game
