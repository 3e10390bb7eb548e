/*
 * Keeps one car's status, price and travel flags and answers rain, trucks and drives with them.
 * Awake strips the clone suffix first, because the table row is looked up by object name, and
 * draws the price last, from the table price. Touches other than rain end in TouchTruck, which
 * loads only a waiting car that is neither riding nor moving. The three drives set those flags
 * before handing the route to the mover. Status changes reach the collected materials through
 * ApplyLook, while GetCarPrice works out the sale price at each call.
 */
#include "game/cars/CarItem.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/CarMaterial.h"
#include "game/cars/CarPath.h"
#include "game/cars/TestCarMove.h"
#include "game/config/CarTemplate.h"
#include "game/config/CarTemplateB.h"
#include "game/config/CarTemplateC.h"
#include "game/config/ConfigVariant.h"
#include "game/core/TansyUtils.h"
#include "game/parking/ParkingControl.h"
#include "game/stickers/StickerControl.h"
#include "game/vehicles/TruckHead.h"
#include "game/vehicles/TruckTrailer.h"

namespace game {

std::string CarItem::ModelName(const std::string& objectName) {
    std::string name = objectName;
    const std::string suffix = CLONE_SUFFIX;
    // Repeats until no suffix is left: "Model (Clone)(Clone)" becomes "Model " here and "Model"
    // after the trim below.
    for (size_t at = name.find(suffix); at != std::string::npos; at = name.find(suffix))
        name.erase(at, suffix.size());
    // "Model (Clone)" leaves the space before the suffix.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

void CarItem::Awake() {
    const std::string model = ModelName(Name());
    if (model != Name()) gameObject().SetName(model);
    ReadTableRow();
    CollectLooks();
    Stickers();
    Mover();
    price = DrawPrice(perfectPrice);
}

void CarItem::ReadTableRow() {
    const std::string model = Name();
    const auto row = ConfigVariant::Tem<CarTemplate, CarTemplateB, CarTemplateC>(model);
    if (!row) {
        engine::Log::Error("CarItem: the car table has no row for the model '" + model + "'; price " +
                           std::to_string(perfectPrice) + " and class " + std::to_string(carClass) +
                           " stand");
        return;
    }
    perfectPrice = row->price;
    carClass = row->classno;
}

void CarItem::CollectLooks() {
    // Emptied first so that a repeated call does not list the same materials twice.
    carMaterials.clear();
    for (CarMaterial* material : gameObject().GetComponentsInChildren<CarMaterial>(true))
        carMaterials.emplace_back(material);
    if (engine::GameObject* body = gameObject().FindInDescendants("Body", true))
        bodyMeshFilter = body->GetComponent<engine::MeshRenderer>();
}

// The fraction is dropped, not rounded: a factor of 1.25 on 999 gives 1248.75 and so 1248. The
// limits are checked before the cast, because converting a double outside the int range is
// undefined behaviour.
int CarItem::DrawPrice(int perfect) {
    const double factor = engine::Random::Range(MinPriceFactor, MaxPriceFactor);
    const double value = std::trunc(factor * static_cast<double>(perfect));
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Returns the remembered mover, else one already on the object, else a newly added one. The drives
// call this and not the field, so they work even when the reference is empty.
TestCarMove* CarItem::Mover() {
    if (TestCarMove* m = testCarMove.Get()) return m;
    TestCarMove* m = GetComponent<TestCarMove>();
    if (m == nullptr) m = gameObject().AddComponent<TestCarMove>();
    testCarMove = m;
    return m;
}

StickerControl* CarItem::Stickers() {
    if (StickerControl* s = stickerControl.Get()) return s;
    if (const engine::Runtime* rt = engine::Runtime::Current())
        stickerControl = rt->FindObjectOfType<StickerControl>(true);
    return stickerControl.Get();
}

/* STATUS AND LOOK */

void CarItem::ChangeCarStatus(CarStatus status) {
    carStatus = status;
    // ApplyLook reads carStatus, so the assignment has to come first.
    ApplyLook(true);
    if (status == CarStatus::Painted) ShowEffect(PaintedEffect);
}

void CarItem::SetCarStatus(CarStatus status) {
    carStatus = status;
    ApplyLook(false);
}

void CarItem::ApplyLook(bool withAni) {
    for (const auto& ref : carMaterials) {
        if (CarMaterial* material = ref.Get()) material->SetCarStatus(carStatus, withAni);
    }
}

void CarItem::SetCarSticker(const std::string& stickerName) {
    // Stored before the pattern is looked up, so the sale price follows the new sticker's class
    // even when the decal stays. An empty name clears the sticker for pricing but leaves the decal
    // alone.
    theStickerName = stickerName;
    if (stickerName.empty()) return;
    const std::string texture = StickerControl::GetTexturePath(stickerName);
    if (!engine::Resources::ResolvePath(texture, ".png")) {
        engine::Log::Info("CarItem '" + Name() + "': the sticker '" + stickerName +
                          "' has no pattern; the decal stays");
        return;
    }
    for (const auto& ref : carMaterials) {
        if (CarMaterial* material = ref.Get()) material->SetStickerTexture(texture);
    }
}

void CarItem::ShowEffect(const char* path) {
    // A missing effect is logged by the loader; the car goes on without it.
    TansyUtils::InstantiateTemplate(path, &gameObject());
}

/* TOUCHES */

TruckTrailer* CarItem::TrailerOf(const engine::Collider& other) {
    if (other.IsStandIn() || !other.CompareTagInBody(TRUCK_TAG)) return nullptr;
    const engine::GameObject* go = &other.gameObject();
    if (const engine::Rigidbody* body = other.attachedRigidbody()) go = &body->gameObject();
    // Climbs from the rigidbody's object, or from the collider's own when it has no body. At each
    // level a tractor's trailer is tried before a trailer component, and a tractor without a
    // trailer does not end the search.
    for (const engine::GameObject* g = go; g != nullptr; g = g->Parent()) {
        if (const TruckHead* head = g->GetComponent<TruckHead>()) {
            if (TruckTrailer* trailer = head->truckTrailer.Get()) return trailer;
        }
        if (TruckTrailer* trailer = g->GetComponent<TruckTrailer>()) return trailer;
    }
    return nullptr;
}

void CarItem::OnTriggerEnter(engine::Collider& other) {
    if (other.IsStandIn()) return;
    // Rain returns here whatever the car's status, so it never reaches the loading below. Only a
    // dirty car changes, so a second touch by rain does nothing more.
    if (other.gameObject().CompareTag(RAIN_TAG)) {
        if (carStatus == CarStatus::Dirty) {
            ChangeCarStatus(CarStatus::Clean);
            ShowEffect(RainEffect);
        }
        return;
    }
    TouchTruck(other);
}

void CarItem::OnTriggerStay(engine::Collider& other) {
    TouchTruck(other);
}

void CarItem::TouchTruck(const engine::Collider& other) {
    if (!IsWaitingForTransfer || IsInTruck || IsMoving) return;
    TruckTrailer* trailer = TrailerOf(other);
    if (trailer == nullptr || trailer->GetEmptyStopPointIndex() < 0) return;
    // The car leaves its lot only after the trailer has reported a free stop point; a negative
    // index turns it away with its parking place kept.
    if (ParkingControl* lot = currentParkingTrigger.Get()) lot->RemoveOnly(this);
    currentParkingTrigger = nullptr;
    trailer->GetOnTruck(this);
}

/* DRIVES */

void CarItem::GetOnTruck(CarPath* carPath, std::function<void()> finishCallback) {
    IsInTruck = true;
    IsWaitingForTransfer = false;
    IsMoving = true;
    // The callback goes to the mover unwrapped, so unlike in the other two drives nothing here
    // clears IsMoving on arrival.
    Mover()->MovePath(carPath, std::move(finishCallback));
}

void CarItem::GetOffTruck(CarPath* carPath, std::function<void()> finishCallback) {
    IsInTruck = false;
    IsWaitingForTransfer = false;
    IsMoving = true;
    if (carPath != nullptr) transform().SetPosition(carPath->transform().Position());
    // The callback holds a reference and not a bare this, as the car may be gone by the time it
    // runs.
    engine::Ref<CarItem> self(this);
    Mover()->MovePath(carPath, [self, done = std::move(finishCallback)] {
        // IsMoving is still set while done runs, so TouchTruck cannot load the car in the
        // meantime, even if done marks it as waiting. The car is looked up only afterwards, since
        // done may remove it.
        if (done) done();
        if (CarItem* car = self.Get()) car->IsMoving = false;
    });
}

void CarItem::MoveToStopPoint(CarPath* carPath, std::function<void()> finishCallback) {
    IsInTruck = false;
    IsWaitingForTransfer = false;
    IsMoving = true;
    engine::Ref<CarItem> self(this);
    Mover()->MovePath(carPath, [self, done = std::move(finishCallback)] {
        // Cleared before done, the reverse of GetOffTruck: done finds the car at rest and may
        // start another drive without its IsMoving being wiped afterwards.
        if (CarItem* car = self.Get()) car->IsMoving = false;
        if (done) done();
    });
}

/* PRICES */

int CarItem::RoundHalfEven(int value, int num, int den) {
    // The product of two ints always fits in 64 bits. As a tenth, 25 leaves q = 2 and r = 5, a tie
    // that stays at the even 2, while 35 goes from 3 up to 4.
    const long long n = static_cast<long long>(value) * num;
    long long q = n / den;
    long long r = n % den;
    // Division truncates toward zero, so a negative remainder is shifted to make q the floor: -15
    // / 10 gives q = -1, r = -5, which becomes q = -2, r = 5.
    if (r < 0) {
        r += den;
        --q;
    }
    // q is the floor; round up past the half, and at the half to the even neighbour.
    if (2 * r > den || (2 * r == den && (q % 2 != 0))) ++q;
    if (q > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (q < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(q);
}

int CarItem::GetCarPrice() const {
    switch (carStatus) {
        case CarStatus::Dirty:
            return RoundHalfEven(price, 1, 10);
        case CarStatus::Clean:
            // A price of 1005 halves to 502.5 and sells for 502; 1007 halves to 503.5 and sells
            // for 504.
            return RoundHalfEven(price, 1, 2);
        case CarStatus::Sticked: {
            StickerControl* stickers = stickerControl.Get();
            if (stickers == nullptr) {
                // This method is const, so a collection found here is used but not remembered;
                // while the reference is empty, each call searches again.
                if (const engine::Runtime* rt = engine::Runtime::Current())
                    stickers = rt->FindObjectOfType<StickerControl>(true);
            }
            const int classNo = stickers != nullptr ? stickers->GetClassNo(theStickerName) : 1;
            return StickerControl::StickeredPrice(price, classNo);
        }
        // Painted has no case of its own and lands here.
        default:
            return price;
    }
}

int CarItem::GetDestoryPrice() const {
    // Status plays no part, so a painted or stickered car is crushed for what a dirty one would
    // sell for.
    return RoundHalfEven(price, 1, 10);
}

void CarItem::Reflect(engine::TypeBuilder<CarItem>& type) {
    type.Base<CarBase>()
        .Field("perfectPrice", &CarItem::perfectPrice)
        .Field("carClass", &CarItem::carClass)
        .Field("price", &CarItem::price)
        .Field("carStatus", &CarItem::carStatus)
        .Field("IsInTruck", &CarItem::IsInTruck)
        .Field("IsWaitingForTransfer", &CarItem::IsWaitingForTransfer)
        .Field("testCarMove", &CarItem::testCarMove)
        .Field("carMaterials", &CarItem::carMaterials)
        .Field("bodyMeshFilter", &CarItem::bodyMeshFilter)
        .Field("currentParkingTrigger", &CarItem::currentParkingTrigger)
        .Field("stickerControl", &CarItem::stickerControl)
        .Field("IsMoving", &CarItem::IsMoving)
        .Field("theStickerName", &CarItem::theStickerName);
}

}  // namespace game
