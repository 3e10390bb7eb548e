/*
 * Carries items along a route to a storage, a factory or a shop's lot, and keeps the belt's
 * contents across restarts. Trans takes an item in, Ride moves it along the path, and TransEnd
 * offers it to the destination; a refused item goes through Hold into BeltPause. Awake restores
 * recorded items, and Start then connects the destination's events, which lead to OfferHeld and
 * BeltResume. transItemCount and mTransItemList cover the items on their way, mTempItemGo the one
 * waiting at the end, and SaveItems records both.
 */
#include "game/factory/Belt.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenFacade.h"
#include "game/cars/CarPath.h"
#include "game/core/DataManager.h"
#include "game/core/GameData.h"
#include "game/core/PoolManager.h"
#include "game/core/TansyUtils.h"
#include "game/factory/BeltItemMove.h"
#include "game/factory/CreatedCar.h"
#include "game/factory/Factory.h"
#include "game/factory/FactoryLineDataEntity.h"
#include "game/parking/CreateParkingControl.h"
#include "game/parts/Carpart.h"
#include "game/parts/CarpartStorage.h"
#include "game/sales/CreateCarSellBuild.h"

namespace game {

void Belt::Awake() {
    if (!carPath) carPath = gameObject().GetComponent<CarPath>();
    if (!beltAnimator) beltAnimator = gameObject().GetComponentInChildren<engine::Animator>(true);
    // Each segment of the belt's look has its own animator; they all run and stop together.
    for (engine::Animator* a : gameObject().GetComponentsInChildren<engine::Animator>(true))
        animators_.emplace_back(a);
    // A beltAnimator set in the scene data may sit outside this object's children. It is added
    // only when the search above did not find it, so that no animator is listed twice.
    if (engine::Animator* a = beltAnimator.Get();
        a != nullptr && std::none_of(animators_.begin(), animators_.end(),
                                     [a](const engine::Ref<engine::Animator>& r) { return r.Get() == a; }))
        animators_.emplace_back(a);
    SetSpeed(0);
    // Put back before anything can hand the belt a new item (factories do so from their Start).
    RestoreItems();
}

void Belt::Start() {
    // A shop that is already set takes precedence; the path is only looked up without one.
    if (!createCarSell && !shopPath.empty()) {
        engine::Runtime* rt = engine::Runtime::Current();
        engine::GameObject* shopGo = rt != nullptr ? rt->FindByPath(shopPath) : nullptr;
        CreateCarSellBuild* shop = shopGo != nullptr ? shopGo->GetComponent<CreateCarSellBuild>() : nullptr;
        if (shop != nullptr) {
            createCarSell = shop;
        } else {
            engine::Log::Warning("Belt '" + Name() + "': no factory-car shop at '" + shopPath +
                                 "'; finished cars wait at the belt's end");
        }
    }
    if (Factory* factory = toFactory.Get()) {
        factory->OnFactoryStatusChange.Connect(this, [this] {
            Factory* f = toFactory.Get();
            // The factory is asked before resuming, because BeltResume is what hands the held body
            // over. Resuming while the factory is still busy would set the other rides moving
            // towards an end that is occupied.
            if (f != nullptr && isBeltPause && f->CheckCanGetNewCar()) BeltResume();
        });
    }
    if (CarpartStorage* storage = toStorage.Get()) {
        storage->OnItemStorageCountChanged.Connect(this, [this](engine::Ref<engine::GameObject>, int) {
            // With nothing held, a change is enough to resume. With a held item, the belt resumes
            // only if OfferHeld gets it accepted; otherwise it stays paused until the next change.
            if (isBeltPause && (HeldItem() == nullptr || OfferHeld())) BeltResume();
        });
    }
    if (CreateCarSellBuild* shop = createCarSell.Get()) {
        if (CreateParkingControl* lot = shop->parkingTrigger.Get()) {
            lot->OnStorageCountChange.Connect(this, [this] {
                if (isBeltPause && (HeldItem() == nullptr || OfferHeld())) BeltResume();
            });
        } else {
            engine::Log::Warning("Belt '" + Name() +
                                 "': the shop has no lot; finished cars wait on the belt");
        }
    }
    if (!toStorage && !toFactory && !createCarSell && shopPath.empty())
        engine::Log::Warning("Belt '" + Name() + "': no destination (toStorage, toFactory or createCarSell)");
    GameData::OnBuildingStatusChange.Connect(this, [this] { OnBuildingStatusChange(); });
    // The exchange empties restored_ while its former contents are walked, so each restored item
    // starts its ride once.
    for (const engine::Ref<engine::GameObject>& ref : std::exchange(restored_, {})) {
        if (engine::GameObject* go = ref.Get()) Ride(go);
    }
    // The segments' animators may have woken after the belt and reset "Speed" to its default.
    SetSpeed(!isBeltPause && transItemCount > 0 ? 1.0f : 0.0f);
    // Sets the starting value that OnBuildingStatusChange compares against; the objects below are
    // switched here because that method acts only on a difference.
    built_ = IsBuilt();
    for (const engine::Ref<engine::GameObject>& ref : builtOnlyGo) {
        if (engine::GameObject* go = ref.Get()) go->SetActive(built_);
    }
}

bool Belt::IsBuilt() const {
    return buildingName.empty() || GameData::GetBuildingData(buildingName) == BuildingStatus::Builded;
}

void Belt::OnBuildingStatusChange() {
    const bool built = IsBuilt();
    // The event does not say which building changed, so this belt's own state is compared and
    // unrelated changes end here.
    if (built == built_) return;
    built_ = built;
    for (const engine::Ref<engine::GameObject>& ref : builtOnlyGo) {
        if (engine::GameObject* go = ref.Get()) go->SetActive(built);
    }
    // A factory waiting on this belt hands its body over now.
    OnBeltStatusChange.Raise();
}

/* RIDES */

void Belt::Trans(engine::GameObject* itemGo, bool needJump) {
    if (itemGo == nullptr) {
        engine::Log::Warning("Trans null item");
        return;
    }
    // Counted before BeltMove and listed before SaveItems, so the item is already in the record
    // while it is still jumping.
    ++transItemCount;
    mTransItemList.emplace_back(itemGo);
    BeltMove();
    engine::GameObject* route = carPath ? &carPath.Get()->gameObject() : &gameObject();
    itemGo->SetParent(route, true);
    SaveItems();
    // While restoring, the item is counted and listed like any other, but its ride is put off
    // until Start.
    if (restoring_) {
        restored_.emplace_back(itemGo);
        return;
    }
    if (!needJump) {
        Ride(itemGo);
        return;
    }
    // The jump ends later, when the belt or the item may be gone; the references are therefore
    // resolved again in the callback instead of capturing raw pointers.
    const engine::Ref<Belt> self(this);
    const engine::Ref<engine::GameObject> item(itemGo);
    // Ends tweens still running on the item, which would otherwise compete with the jump for its
    // position.
    engine::tween::KillTarget(itemGo);
    engine::tween::LocalRotate(itemGo, engine::Vec3(0), 0.5f);
    engine::tween::Jump(itemGo, route->transform().Position(), 1.0f, 1, 0.5f).OnComplete([self, item] {
        Belt* belt = self.Get();
        engine::GameObject* go = item.Get();
        if (belt != nullptr && go != nullptr) belt->Ride(go);
    });
    // An item put on a paused belt waits before its jump. FreezeRides finds it in mTransItemList
    // and plays the tween on resume.
    if (isBeltPause) engine::tween::PauseTarget(itemGo);
}

// Starts the item's movement along carPath, with TransEnd as the callback on arrival. The mover
// component is added if the item lacks one and reused on later belts. On a paused belt the ride is
// set up but frozen at once, until BeltResume releases it.
void Belt::Ride(engine::GameObject* itemGo) {
    BeltItemMove* mover = TansyUtils::AddMissingComponent<BeltItemMove>(itemGo);
    const engine::Ref<Belt> self(this);
    const engine::Ref<engine::GameObject> item(itemGo);
    mover->MovePath(carPath.Get(), [self, item] {
        Belt* belt = self.Get();
        engine::GameObject* go = item.Get();
        if (belt != nullptr && go != nullptr) belt->TransEnd(go);
    });
    if (isBeltPause) mover->PauseMove();
}

void Belt::TransEnd(engine::GameObject* itemGo) {
    // Whatever happens to the item below, the record follows in the same frame.
    struct SaveOnExit {
        // The destructor runs at every return below, after the item has been stored, handed over
        // or held, so the record shows the final outcome.
        const Belt* belt;
        ~SaveOnExit() { belt->SaveItems(); }
    } save{this};
    // The arriving item no longer counts as riding. With three items on the belt the count falls
    // to 2 and the look keeps running; it stops when the last one arrives.
    --transItemCount;
    if (transItemCount <= 0) {
        transItemCount = 0;
        BeltStop();
    }
    // The item must leave the list before Hold: SaveItems writes the list and the held item, so it
    // would otherwise be recorded twice. References to objects that no longer exist are dropped in
    // the same pass.
    mTransItemList.erase(std::remove_if(mTransItemList.begin(), mTransItemList.end(),
                                        [itemGo](const engine::Ref<engine::GameObject>& r) {
                                            return r.Get() == nullptr || r.Get() == itemGo;
                                        }),
                         mTransItemList.end());

    // Destinations are tried in a fixed order: storage, factory, shop. Each branch returns, so if
    // several are set only the first is used.
    if (CarpartStorage* storage = toStorage.Get()) {
        Carpart* part = itemGo->GetComponent<Carpart>();
        if (part != nullptr && storage->TryStoreItem(part, 0)) return;
        if (part == nullptr)
            engine::Log::Warning("Belt '" + Name() + "': '" + itemGo->Name() + "' is no car part");
        // A full storage: the part waits at the end rather than lying loose outside every storage.
        Hold(itemGo);
        return;
    }
    if (Factory* factory = toFactory.Get()) {
        if (factory->CheckCanGetNewCar()) {
            factory->SetNextCar(itemGo);
            return;
        }
        Hold(itemGo);
        return;
    }
    if (CreateCarSellBuild* shop = createCarSell.Get()) {
        CreatedCar* car = itemGo->GetComponent<CreatedCar>();
        if (car != nullptr && shop->ParkingToSold(car)) return;
        Hold(itemGo);
        return;
    }
    engine::Log::Error("Belt TransEnd Error");
}

// The item is stored before pausing, because BeltPause raises OnBeltStatusChange and listeners can
// already read it through HeldItem.
void Belt::Hold(engine::GameObject* itemGo) {
    mTempItemGo = itemGo;
    BeltPause();
}

// Serves the storage and the lot only; a body held for a factory is handed over in BeltResume. It
// does not resume the belt itself: the event handlers do that when it returns true.
bool Belt::OfferHeld() {
    engine::GameObject* held = mTempItemGo.Get();
    if (held == nullptr) return false;
    struct SaveOnExit {
        const Belt* belt;
        ~SaveOnExit() { belt->SaveItems(); }
    } save{this};
    if (CarpartStorage* storage = toStorage.Get()) {
        Carpart* part = held->GetComponent<Carpart>();
        if (part == nullptr || !storage->CanStoreItem(1)) return false;
        // Cleared first: storing raises the count change that brought us here.
        mTempItemGo = nullptr;
        // A count change raised during this call finds nothing held and resumes the belt from
        // inside. The outer BeltResume then sees isBeltPause already false and returns at once.
        if (storage->TryStoreItem(part, 0)) return true;
        // Refused after all: the item is held again, so it stays in the record and is offered at
        // the next change.
        mTempItemGo = held;
        return false;
    }
    if (CreateCarSellBuild* shop = createCarSell.Get()) {
        CreatedCar* car = held->GetComponent<CreatedCar>();
        if (car == nullptr) return false;
        // Cleared before the offer as in the storage branch, so that a lot change raised meanwhile
        // cannot offer the same car twice.
        mTempItemGo = nullptr;
        if (shop->ParkingToSold(car)) return true;
        mTempItemGo = held;
        return false;
    }
    return false;
}

/* STATES */

void Belt::BeltPause() {
    // Makes repeated calls harmless to listeners: the event is raised only on a real change from
    // running to paused.
    if (isBeltPause) return;
    isBeltPause = true;
    SetSpeed(0);
    FreezeRides(true);
    OnBeltStatusChange.Raise();
}

void Belt::BeltResume() {
    if (!isBeltPause) return;
    isBeltPause = false;
    // An empty belt stands still: it runs again with the next item.
    SetSpeed(transItemCount > 0 ? 1.0f : 0.0f);
    FreezeRides(false);
    OnBeltStatusChange.Raise();
    // Runs after the event, so listeners have already seen the belt as running. The factory is
    // asked again here, since BeltResume is public and can be called without the check made in
    // Start.
    Factory* factory = toFactory.Get();
    engine::GameObject* held = mTempItemGo.Get();
    if (factory != nullptr && held != nullptr && factory->CheckCanGetNewCar()) {
        // Cleared before the handover, so the belt no longer claims a body that the factory owns;
        // SaveItems then removes it from the record.
        mTempItemGo = nullptr;
        factory->SetNextCar(held);
        SaveItems();
    }
}

/* RECORD */

void Belt::SaveItems() const {
    if (recordKey.empty()) return;
    FactoryLineDataEntity record;
    record.id = recordKey;
    auto add = [&record](const engine::GameObject* go) {
        if (go == nullptr || go->IsDestroying()) return;
        if (const Carpart* part = go->GetComponent<Carpart>()) {
            record.Items.push_back(static_cast<int>(part->carPartName));
        } else if (const CreatedCar* car = go->GetComponent<CreatedCar>()) {
            record.Items.push_back(static_cast<int>(car->mCarStatus));
        }
    };
    for (const engine::Ref<engine::GameObject>& ref : mTransItemList)
        add(ref.Get());
    add(mTempItemGo.Get());
    record.Store();
}

void Belt::RestoreItems() {
    if (recordKey.empty()) return;
    const FactoryLineDataEntity record = DataManager::LoadData<FactoryLineDataEntity>(recordKey);
    if (record.Items.empty()) return;
    engine::GameObject* route = carPath ? &carPath.Get()->gameObject() : &gameObject();
    std::vector<engine::GameObject*> items;
    for (int value : record.Items) {
        engine::GameObject* go = nullptr;
        // The numbers do not say whether they mean a part kind or a car stage. The destination
        // decides: a belt with a toStorage carries parts, any other carries cars. Changing a
        // belt's destination type therefore changes how its old record is read.
        if (toStorage) {
            PoolManager* pool = PoolManager::Instance();
            if (IsPartKind(value) && pool != nullptr)
                go = pool->CreatePool(CarPartResourcePath(static_cast<CarPartName>(value)), nullptr);
        } else if (value >= static_cast<int>(CreatedCarStatus::CarBody) &&
                   value <= static_cast<int>(CreatedCarStatus::Done)) {
            go = CreatedCar::CreateAtStage(static_cast<CreatedCarStatus>(value));
        }
        if (go == nullptr) {
            engine::Log::Warning("Belt '" + Name() + "': stored item " + std::to_string(value) +
                                 " cannot be put back; skipped");
            continue;
        }
        go->transform().SetPosition(route->transform().Position());
        go->transform().SetRotation(route->transform().Rotation());
        items.push_back(go);
    }
    // Everything rides again from the start, once the route is awake.
    restoring_ = true;
    for (engine::GameObject* go : items)
        Trans(go, false);
    restoring_ = false;
    // If every value was skipped, Trans was not called and nothing has been saved yet; this call
    // then drops the unusable values from the record.
    SaveItems();
}

void Belt::BeltMove() {
    // On a paused belt the look stays still; BeltResume starts it later, because the new item
    // already counts in transItemCount.
    if (!isBeltPause) SetSpeed(1);
}

void Belt::BeltStop() {
    SetSpeed(0);
}

void Belt::SetSpeed(float speed) {
    for (const engine::Ref<engine::Animator>& ref : animators_) {
        if (engine::Animator* a = ref.Get()) a->SetFloat(SpeedParameter, speed);
    }
}

// Stops or continues both kinds of movement, since a listed item may still be in its jump tween or
// already be driven by its BeltItemMove. The held item is not in the list and is not touched.
void Belt::FreezeRides(bool freeze) {
    for (const engine::Ref<engine::GameObject>& ref : mTransItemList) {
        engine::GameObject* go = ref.Get();
        if (go == nullptr) continue;
        if (freeze) {
            engine::tween::PauseTarget(go);
        } else {
            engine::tween::PlayTarget(go);
        }
        if (BeltItemMove* mover = go->GetComponent<BeltItemMove>()) {
            if (freeze) {
                mover->PauseMove();
            } else {
                mover->ResumeMove();
            }
        }
    }
}

void Belt::Reflect(engine::TypeBuilder<Belt>& type) {
    type.Field("carPath", &Belt::carPath)
        .Field("beltAnimator", &Belt::beltAnimator)
        .Field("toStorage", &Belt::toStorage)
        .Field("toFactory", &Belt::toFactory)
        .Field("createCarSell", &Belt::createCarSell)
        .Field("shopPath", &Belt::shopPath)
        .Field("recordKey", &Belt::recordKey)
        .Field("buildingName", &Belt::buildingName)
        .Field("builtOnlyGo", &Belt::builtOnlyGo)
        .Field("transItemCount", &Belt::transItemCount)
        .Field("mTransItemList", &Belt::mTransItemList)
        .Field("mTempItemGo", &Belt::mTempItemGo)
        .Field("isBeltPause", &Belt::isBeltPause);
}

}  // namespace game
