/*
 * Carries a wreck from creation to break-up. Create builds it from a template in the carried
 * state, where hits are refused; DropOnto tweens it to its spot on the pile and
 * ChangeToRecycleState then makes it a solid, dynamic body. From there both trigger callbacks lead
 * through OnBreaker to HitByCrashTruck, which lowers life and either flattens the wreck or turns
 * it into a car part and removes it. The field life drives both the visible scale and the collider
 * height, so Flatten has to follow a change to it.
 */
#include "game/crash/CrashedCar.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenFacade.h"
#include "game/cars/CarMaterial.h"
#include "game/core/GameData.h"
#include "game/core/TansyUtils.h"
#include "game/crash/CrashedCarStorage.h"
#include "game/parts/CarpartCreate.h"
#include "game/parts/CarpartStorage.h"
#include "game/platform/QZApplication.h"
#include "game/vehicles/CrashTruck.h"

namespace game {

namespace {

// How far a dent at full weight tilts its panel, in degrees, and pushes it in, in model units.
constexpr float DentTilt = 24.0f;
constexpr float DentDepth = 0.14f;
// The crushed look: Crashed's random gloss and grime, kept dull and grimy enough to read as rust over a
// faded coat (a glossy wreck reads as a parked car, a fully dirty one as a lump of mud).
constexpr float MaxWreckGloss = 0.12f;
constexpr float MinWreckCleanliness = 0.3f;
constexpr float MaxWreckCleanliness = 0.5f;

}  // namespace

std::string CrashedCar::ResourcePath(const std::string& carName) {
    return std::string(ResourceFolder) + carName;
}

CrashedCar* CrashedCar::Create(const std::string& carName, int color, engine::GameObject* parent,
                               engine::Vec3 position, float yaw) {
    if (carName.empty()) {
        engine::Log::Error("CrashedCar: a wreck without a model name is not made");
        return nullptr;
    }
    engine::GameObject* go = TansyUtils::InstantiateTemplate(ResourcePath(carName), parent);
    if (go == nullptr) {
        engine::Log::Error("CrashedCar: no wreck model '" + carName + "'");
        return nullptr;
    }
    CrashedCar* car = go->GetComponent<CrashedCar>();
    if (car == nullptr) {
        engine::Log::Error("CrashedCar: the model '" + carName + "' is not a wreck");
        // The template is already in the scene at this point, so a model without the component has
        // to be destroyed again.
        if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(go);
        return nullptr;
    }
    // The name is data, not just a label: the pile saves it as the wreck's carName and passes it
    // back to Create when loading. Renaming a wreck later would keep it from being restored as the
    // same model.
    go->SetName(carName);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalRotation(engine::math::Euler({0, yaw, 0}));
    // This and the next call work through the paint and body references that Awake looks up when
    // the model does not set them.
    car->ChangeMaterial(color);
    car->ChangeToTransState();
    return car;
}

void CrashedCar::Awake() {
    // The key differs from wreck to wreck, so a hit on one does not hold back hits on its
    // neighbours.
    hashcode = std::to_string(gameObject().Id().Packed());
    if (!rb) rb = gameObject().GetComponent<engine::Rigidbody>();
    // The mesh on the paint's own object is preferred over the first one found among the children.
    // The paint is looked for after the mesh, because a missing one is added to the object that
    // carries the mesh.
    if (!smr) {
        if (carMaterial) smr = carMaterial->gameObject().GetComponent<engine::MeshRenderer>();
        if (!smr) smr = gameObject().GetComponentInChildren<engine::MeshRenderer>();
    }
    if (!carMaterial) {
        engine::GameObject* body = smr ? &smr->gameObject() : &gameObject();
        carMaterial = TansyUtils::AddMissingComponent<CarMaterial>(body);
    }
    // Must be read before Flatten below, which overwrites the box's height. A height above zero
    // from the scene data is kept.
    if (engine::BoxCollider* box = gameObject().GetComponent<engine::BoxCollider>(); box && fullHeight <= 0)
        fullHeight = box->size.y;
    // The rest poses are recorded before ShowDents moves the panels. A missing panel still gets an
    // entry, so that the index of a rest pose matches that of its panel.
    for (const engine::Ref<engine::GameObject>& ref : dentPanels) {
        const engine::GameObject* panel = ref.Get();
        panelRest_.push_back(panel ? panel->transform().LocalPosition() : engine::Vec3(0));
        panelRestRotation_.push_back(panel ? panel->transform().LocalRotation() : engine::Quat(1, 0, 0, 0));
    }

    if (CarMaterial* paint = carMaterial.Get()) {
        // The status comes first because the caps below work on the values it leaves: a gloss of
        // 0.4 becomes 0.12, while 0.05 stays.
        paint->SetCarStatus(CarStatus::Crashed, false);
        paint->SetValue(std::min(paint->metalValue, MaxWreckGloss),
                        std::min(paint->dirtValue, MaxWreckCleanliness), 0, false);
    }
    dentWeight0 = static_cast<float>(engine::Random::Range(30, 80));
    dentWeight1 = static_cast<float>(engine::Random::Range(30, 80));
    ShowDents();
    Flatten();
}

void CrashedCar::ShowDents() {
    const float weights[2] = {dentWeight0, dentWeight1};
    for (size_t i = 0; i < dentPanels.size() && i < panelRest_.size(); ++i) {
        engine::GameObject* panel = dentPanels[i].Get();
        if (panel == nullptr) continue;
        // Even panels use dentWeight0 and odd ones dentWeight1. At weight 50, w is 0.5, which
        // gives a tilt of 12 degrees and a push of 0.07.
        const float w = std::clamp(weights[i % 2], 0.0f, 100.0f) / 100.0f;
        // Alternate panels buckle about the car's width and its length, so that two dents never look alike.
        const float sign = (i / 2) % 2 == 0 ? 1.0f : -1.0f;
        const engine::Vec3 tilt =
            i % 2 == 0 ? engine::Vec3(sign * DentTilt * w, 0, 0) : engine::Vec3(0, 0, sign * DentTilt * w);
        // Worked out from the rest pose and not from the current one, so that calling this again
        // does not add one dent to another.
        panel->transform().SetLocalRotation(panelRestRotation_[i] * engine::math::Euler(tilt));
        panel->transform().SetLocalPosition(panelRest_[i] - engine::Vec3(0, DentDepth * w, 0));
    }
}

engine::Vec3 CrashedCar::FlattenScale(int lifeLeft) {
    // Life 5 gives a z scale of 10, the same as x and y, and life 4 gives 8. Life counts as at
    // least 1, so the scale never reaches zero.
    return {10.0f, 10.0f, 2.0f * static_cast<float>(std::max(lifeLeft, 1))};
}

void CrashedCar::Flatten() {
    engine::GameObject* pivot = crushPivot ? crushPivot.Get() : &gameObject();
    pivot->transform().SetLocalScale(FlattenScale(life));
    // The body's box follows the crushed height, so that a flattened wreck settles instead of floating.
    if (fullHeight > 0) {
        if (engine::BoxCollider* box = gameObject().GetComponent<engine::BoxCollider>()) {
            // Life 5 keeps the full height and life 2 leaves 0.4 of it; the lower bound of 0.2
            // matches life 1. The centre is set to half the height so that the box's bottom stays
            // at the wreck's origin while its top comes down.
            const float height = fullHeight * std::clamp(static_cast<float>(life) / 5.0f, 0.2f, 1.0f);
            box->size.y = height;
            box->center.y = height / 2;
        }
    }
}

void CrashedCar::ChangeMaterial(int matNo) {
    mMatNo = matNo;
    if (CarMaterial* paint = carMaterial.Get()) paint->ChangeMaterial(matNo);
}

void CrashedCar::SetSolid(bool solid) {
    // A carried wreck moves with its truck: as a solid kinematic body it would shove the wrecks and trucks
    // it passes with unlimited force.
    if (engine::BoxCollider* box = gameObject().GetComponent<engine::BoxCollider>()) box->isTrigger = !solid;
}

void CrashedCar::ChangeToTransState() {
    isTransStatus = true;
    SetSolid(false);
    if (engine::Rigidbody* body = rb.Get()) {
        // Motion left from before is cleared, so that the wreck does not carry it into its next
        // dynamic state.
        body->isKinematic = true;
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
}

void CrashedCar::ChangeToRecycleState(CrashedCarStorage* storage) {
    if (storage != nullptr) gameObject().SetParent(&storage->gameObject(), true);
    // A null storage is accepted: the wreck then keeps its parent and becomes loose without
    // belonging to a pile.
    crashedCarStorage = storage;
    isTransStatus = false;
    SetSolid(true);
    if (engine::Rigidbody* body = rb.Get()) {
        // The body must be dynamic before the impulse, since forces do not move a kinematic one.
        body->isKinematic = false;
        body->WakeUp();
        body->AddForce({0, DropImpulse, 0}, engine::ForceMode::Impulse);
    }
}

void CrashedCar::DropOnto(CrashedCarStorage* storage, engine::Vec3 localSpot) {
    if (storage == nullptr) return;
    gameObject().SetParent(&storage->gameObject(), true);
    crashedCarStorage = storage;
    // Keeps the body kinematic during the hop, so that physics does not pull against the tween.
    ChangeToTransState();
    dropping_ = true;
    // Held as a reference and resolved on landing, so a pile that has gone by then reads as null,
    // which ChangeToRecycleState accepts.
    const engine::Ref<CrashedCarStorage> pile(storage);
    engine::tween::LocalJump(&gameObject(), localSpot, 2.5f, 1, DropSeconds).OnComplete([this, pile] {
        dropping_ = false;
        ChangeToRecycleState(pile.Get());
    });
}

void CrashedCar::OnTriggerEnter(engine::Collider& other) {
    OnBreaker(other);
}

// Staying in contact counts as well as entering, so a roller resting on a wreck keeps hitting it.
// HitInterval holds this to about five hits a second.
void CrashedCar::OnTriggerStay(engine::Collider& other) {
    OnBreaker(other);
}

void CrashedCar::OnBreaker(engine::Collider& other) {
    if (other.IsStandIn() || !other.gameObject().CompareTag(BreakerTag)) return;
    HitByCrashTruck(&other.gameObject());
}

bool CrashedCar::HitByCrashTruck(engine::GameObject* hitByGo) {
    // Tested before the throttle, so that a refused hit does not use up the interval.
    if (isTransStatus || broken_ || IsDestroying()) return false;
    if (!TansyUtils::CanClick(hashcode, HitInterval)) return false;
    const CrashTruck* truck = hitByGo ? hitByGo->GetComponentInParent<CrashTruck>() : nullptr;
    // A truck set up with no damage would never break anything: it hits as the plain truck does.
    life -= truck != nullptr ? std::max(truck->damage, 1) : 1;
    if (life > 0) {
        Haptic(false);
        Flatten();
        PlayEffect(HitEffect);
        return true;
    }
    // Set at once, so that further contacts are refused while the object still exists.
    broken_ = true;
    Haptic(true);
    PlayEffect(BreakEffect);
    CarpartStorage* bed = truck != nullptr ? truck->Storage() : nullptr;
    // A hitter without a truck, or whose truck has no bed, may still have a storage among its
    // parents. If none is found, bed stays null and the part is requested without one.
    if (bed == nullptr && hitByGo != nullptr) bed = hitByGo->GetComponentInParent<CarpartStorage>();
    const auto kind = static_cast<CarPartName>(engine::Random::Range(1, 4));
    // Made before RemoveByHit, because the part takes this object as its source and that call
    // destroys it. A failed part is only logged; the wreck goes all the same.
    if (CarpartCreate::CreateCarpart(kind, &gameObject(), bed) == nullptr)
        engine::Log::Warning("CrashedCar '" + gameObject().Name() + "': no " + CarPartNameText(kind) +
                             " part could be made");
    RemoveByHit();
    return true;
}

void CrashedCar::RemoveByHit() {
    // Set here too because this method is public and can be called without a hit. The pile leaves
    // broken wrecks out of its count.
    broken_ = true;
    // Leaves the pile before the object is destroyed: RemoveCar finds the wreck by its pointer and
    // saves the shortened list.
    if (CrashedCarStorage* pile = crashedCarStorage.Get()) pile->RemoveCar(this);
    crashedCarStorage = nullptr;
    GameData::Instance().FinishDestoryCrashCar();
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&gameObject());
}

void CrashedCar::PlayEffect(const char* resource) const {
    engine::GameObject* fx = TansyUtils::InstantiateTemplate(resource);
    if (fx == nullptr) {
        engine::Log::Warning(std::string("CrashedCar: no effect ") + resource + "; skipped");
        return;
    }
    // The effect is placed at the wreck and not attached to it, as a breaking wreck is destroyed
    // right afterwards.
    fx->transform().SetPosition(transform().Position());
}

void CrashedCar::Haptic(bool heavy) {
    // The keys are shared by all wrecks, so several hit together give one tap. Heavy and light
    // have separate keys, so a light tap just before does not swallow the one for a break.
    if (!TansyUtils::CanClick(heavy ? "HeavyTapic" : "LightTapic", HapticInterval)) return;
    if (QZApplication* app = QZApplication::Current())
        app->TapticImpact(heavy ? QZApplication::TapticImpactType::Heavy
                                : QZApplication::TapticImpactType::Light);
}

void CrashedCar::Reflect(engine::TypeBuilder<CrashedCar>& type) {
    // The broken and dropping flags and the panels' rest poses are left out: they are runtime
    // state, set by the hit and drop code and by Awake.
    type.Field("carMaterial", &CrashedCar::carMaterial)
        .Field("smr", &CrashedCar::smr)
        .Field("hashcode", &CrashedCar::hashcode)
        .Field("life", &CrashedCar::life)
        .Field("rb", &CrashedCar::rb)
        .Field("crashedCarStorage", &CrashedCar::crashedCarStorage)
        .Field("mMatNo", &CrashedCar::mMatNo)
        .Field("isTransStatus", &CrashedCar::isTransStatus)
        .Field("crushPivot", &CrashedCar::crushPivot)
        .Field("dentPanels", &CrashedCar::dentPanels)
        .Field("dentWeight0", &CrashedCar::dentWeight0)
        .Field("dentWeight1", &CrashedCar::dentWeight1)
        .Field("fullHeight", &CrashedCar::fullHeight);
}

}  // namespace game
