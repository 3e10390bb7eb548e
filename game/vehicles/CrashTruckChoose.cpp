#include "game/vehicles/CrashTruckChoose.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/monetization/IapManager.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartStorage.h"
#include "game/vehicles/CrashTruck.h"

namespace game {

namespace {

bool PackOwned() {
    const IapManager* iap = IapManager::Instance();
    return iap != nullptr && iap->IsBuyDamageCar();
}

}  // namespace

void CrashTruckChoose::Awake() {
    Listen();
}

void CrashTruckChoose::Listen() {
    if (listening_) return;
    if (IapManager* iap = IapManager::Instance()) {
        listening_ = true;
        iap->OnIapStatusChanged.Connect(this, [this] { OnIapStatusChanged(); });
    }
}

CrashTruck* CrashTruckChoose::Chosen() const {
    CrashTruck* super = superTruck.Get();
    return PackOwned() && super != nullptr ? super : normalTruck.Get();
}

void CrashTruckChoose::Show(const engine::GameObject* trans) {
    // A purchase manager made after this chooser woke (a scene without one at first) is listened to from
    // here.
    Listen();
    CrashTruck* truck = Chosen();
    if (truck == nullptr) {
        engine::Log::Error("CrashTruckChoose on '" + Name() + "': no crushing truck to show");
        return;
    }
    CrashTruck* old = mCurrentShowTruck.Get();
    if (old != nullptr && old != truck) old->StopControl();
    mCurrentShowTruck = truck;
    truck->StartControl(trans);
    // Parts left on the normal bed from before the pack ride on the super truck.
    if (CrashTruck* normal = normalTruck.Get(); normal != nullptr && normal != truck) Swap(*normal, *truck);
}

void CrashTruckChoose::Hide() {
    if (CrashTruck* truck = mCurrentShowTruck.Get()) truck->StopControl();
    mCurrentShowTruck = nullptr;
}

void CrashTruckChoose::OnIapStatusChanged() {
    CrashTruck* normal = normalTruck.Get();
    CrashTruck* super = superTruck.Get();
    if (normal == nullptr || super == nullptr || mCurrentShowTruck.Get() != normal || !PackOwned()) return;
    const engine::Vec3 position = normal->transform().Position();
    const engine::Quat rotation = normal->transform().Rotation();
    super->StartControlAt(position, rotation);
    mCurrentShowTruck = super;
    Swap(*normal, *super);
    normal->StopControl();
}

void CrashTruckChoose::Swap(CrashTruck& from, CrashTruck& to) {
    CarpartStorage* source = from.Storage();
    CarpartStorage* target = to.Storage();
    if (source == nullptr || target == nullptr || source == target) return;
    // A truck that was never shown has not read its bed yet.
    source->InitStorage();
    target->InitStorage();
    const int room = target->GetEmptySlotCount();
    if (room <= 0 || source->GetItemStoredCount() <= 0) return;
    for (Carpart* part : source->TryGetItem(room)) {
        // The new bed has room for each: a refusal would only come from a bed changed meanwhile.
        if (!target->TryStoreItem(part, 0)) part->Recycle();
    }
}

void CrashTruckChoose::Reflect(engine::TypeBuilder<CrashTruckChoose>& type) {
    type.Field("normalTruck", &CrashTruckChoose::normalTruck)
        .Field("superTruck", &CrashTruckChoose::superTruck)
        .Field("mCurrentShowTruck", &CrashTruckChoose::mCurrentShowTruck);
}

}  // namespace game
