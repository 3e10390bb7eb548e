/*
 * Turns trigger contact with colliders tagged BreakerTag into damage on a wreck. Enter and stay
 * both lead to HitByCrashTruck, which throttles the hits, lowers life, has ShowLife set the look
 * and calls Break at zero or below. Break sets isDead, which shuts out further hits, then throws
 * the tires and destroys the object. Awake must run before the first hit, as it makes the throttle
 * key and keeps the full scale.
 */
#include "game/crash/TestCrashedCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/CarMaterial.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"
#include "game/parts/CarPartName.h"
#include "game/parts/CarpartPhysicCreate.h"
#include "game/parts/CarpartStorage.h"
#include "game/vehicles/CrashTruck.h"

namespace game {

void TestCrashedCar::Awake() {
    if (carMaterial.Get() == nullptr)
        carMaterial = TansyUtils::AddMissingComponent<CarMaterial>(&gameObject());
    if (smr.Get() == nullptr) smr = GetComponentInChildren<engine::MeshRenderer>(true);
    if (rb.Get() == nullptr) rb = GetComponent<engine::Rigidbody>();
    hashcode = std::to_string(gameObject().Id().Packed());
    // ShowLife scales from this value and not from the current scale, so the squashing of
    // successive hits does not multiply.
    wholeScale_ = transform().LocalScale();
}

void TestCrashedCar::Start() {
    if (CarMaterial* material = carMaterial.Get()) material->SetCarStatus(CarStatus::Painted, false);
    dentWeights = engine::Vec2(0, 0);
}

void TestCrashedCar::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTagInBody(BreakerTag)) HitByCrashTruck(&other.gameObject());
}

// A roller that stays in contact keeps hitting; the throttle in HitByCrashTruck sets the pace.
void TestCrashedCar::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTagInBody(BreakerTag)) HitByCrashTruck(&other.gameObject());
}

bool TestCrashedCar::HitByCrashTruck(engine::GameObject* hitByGo) {
    if (isTransStatus || isDead || gameObject().IsDestroying()) return false;
    // Asked after the state checks, so a hit on a carried or broken wreck never reaches the
    // throttle. The key is the object's own id, so wrecks do not throttle one another.
    if (!TansyUtils::CanClick(hashcode, HitInterval)) return false;
    const CrashTruck* truck = hitByGo != nullptr ? hitByGo->GetComponentInParent<CrashTruck>() : nullptr;
    // With the default life of 5 and damage 1, hits leave 4, 3, 2, 1 and 0. The fifth breaks the
    // wreck, at the earliest about 0.8 s after the first.
    life -= truck != nullptr ? truck->damage : 1;
    ShowLife(life);
    if (life <= 0) Break(hitByGo);
    return true;
}

void TestCrashedCar::ShowLife(int lifeLeft) {
    if (lifeLeft > 4) {
        if (CarMaterial* material = carMaterial.Get()) material->SetCarStatus(CarStatus::Painted, false);
        dentWeights = engine::Vec2(0, 0);
        return;
    }
    struct Look {
        int dentMin;  // dents are drawn in [dentMin, dentMax); equal bounds give that value
        int dentMax;
        int height;  // tenths of the whole wreck's height; 0 keeps the height as it is
    };
    // The row is the remaining life, with row 0 for a broken wreck. Life 2 draws dents from 60 to
    // 79 and gives 6 tenths of the height; life 4 draws 15 to 24 and leaves the height alone.
    static constexpr Look Looks[] = {{100, 100, 2}, {90, 100, 4}, {60, 80, 6}, {30, 50, 8}, {15, 25, 0}};
    // Damage above 1 can take life below zero, which also uses row 0. Values above 4 have returned
    // already, so the index stays within the five rows.
    const Look& look = Looks[lifeLeft >= 1 ? lifeLeft : 0];
    auto dent = [&look] {
        return static_cast<float>(
            look.dentMax > look.dentMin ? engine::Random::Range(look.dentMin, look.dentMax) : look.dentMin);
    };
    // Drawn in a statement of its own, since C++ does not fix the order in which constructor
    // arguments in parentheses are evaluated.
    const float first = dent();
    dentWeights = engine::Vec2(first, dent());
    // Our wrecks stand y-up: the flattening squeezes the height and keeps the footprint.
    if (look.height > 0)
        transform().SetLocalScale(engine::Vec3(
            wholeScale_.x, wholeScale_.y * static_cast<float>(look.height) / 10.0f, wholeScale_.z));
}

void TestCrashedCar::Break(engine::GameObject* hitByGo) {
    if (isDead) return;
    isDead = true;
    engine::Log::Info("Create Part");
    CarpartStorage* storage = nullptr;
    // The truck's own storage comes first, then a CarpartStorage among the hitter's parents. With
    // neither, the tires are created with a null storage.
    if (hitByGo != nullptr) {
        if (const CrashTruck* truck = hitByGo->GetComponentInParent<CrashTruck>()) storage = truck->Storage();
        if (storage == nullptr) storage = hitByGo->GetComponentInParent<CarpartStorage>();
    }
    const int count = engine::Random::Range(MinParts, MaxParts);
    for (int i = 0; i < count; ++i)
        CarpartPhysicCreate::CreateCarpart(CarPartName::Tire, &gameObject(), storage);
    GameData::Instance().FinishDestoryCrashCar();
    // Destroyed last, because CreateCarpart is given this object for each tire.
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&gameObject());
}

void TestCrashedCar::Reflect(engine::TypeBuilder<TestCrashedCar>& type) {
    type.Field("carMaterial", &TestCrashedCar::carMaterial)
        .Field("smr", &TestCrashedCar::smr)
        .Field("hashcode", &TestCrashedCar::hashcode)
        .Field("life", &TestCrashedCar::life)
        .Field("rb", &TestCrashedCar::rb)
        .Field("mMatNo", &TestCrashedCar::mMatNo)
        .Field("isTransStatus", &TestCrashedCar::isTransStatus)
        .Field("isDead", &TestCrashedCar::isDead)
        .Field("dentWeights", &TestCrashedCar::dentWeights);
}

}  // namespace game
