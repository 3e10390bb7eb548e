#pragma once
// A wreck: a computer race car's crushed body, brought to the crash ground by a tow truck. While carried it
// is a kinematic passenger that ignores the rollers; dropped on the pile it becomes a loose physics body.
// Every accepted roller hit (at most one each HitInterval seconds) takes the hitting truck's damage off its
// life and flattens it a step; at no life left it breaks into one car part of a random kind, which flies onto
// the truck's bed, and it leaves the pile for good.
//
// The model has no morph targets: its two dents are panels (`dentPanels`) tilted and pushed in by the two
// dent weights, and the flattening is the local scale of `crushPivot`, a child whose z axis points up (the
// root keeps scale 1 so that its body and collider stay unscaled; the collider is lowered to match).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/physics/PhysicsFwd.h"
#include "engine/render/RenderFwd.h"

namespace game {

class CarMaterial;
class CrashedCarStorage;

class CrashedCar : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CrashedCar>& type);
    /// Finds the paint (adding one on the body when the model has none), the body and the throttle key, and
    /// gives the wreck its crushed look: status Crashed and two random dents.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    /// The resource of wreck model `carName` (a computer race car's name).
    static std::string ResourcePath(const std::string& carName);
    /// A new wreck of model `carName` in colour `color` under `parent` at local `position`, turned by `yaw`
    /// degrees, named `carName`, in its carried state. None (logged) when the model has no wreck resource
    /// or that resource is not a wreck.
    static CrashedCar* Create(const std::string& carName, int color, engine::GameObject* parent,
                              engine::Vec3 position, float yaw);

    /* STATES */
    /// Paints the wreck with colour `matNo` and remembers it (also when the material is missing: the record
    /// keeps the colour it was given).
    void ChangeMaterial(int matNo);
    int GetMatColor() const { return mMatNo; }
    /// Being carried: hits are ignored, the body is kinematic and its box a trigger (it shoves nothing).
    void ChangeToTransState();
    /// On the pile `storage`: parented to it (keeping its place), hittable, a dynamic body given a small hop.
    void ChangeToRecycleState(CrashedCarStorage* storage);
    /// Tipped off a tow truck onto `storage`: parented to it at once (so the pile owns it from now on), it
    /// hops to `localSpot` over DropSeconds, still carried, and lands there in its recycle state.
    void DropOnto(CrashedCarStorage* storage, engine::Vec3 localSpot);
    /// True while it hops from a truck onto the pile.
    bool IsDropping() const { return dropping_; }

    /* HITS */
    /// One roller hit from `hitByGo`; false when it was not taken (carried, broken, or within HitInterval of
    /// the last one taken).
    bool HitByCrashTruck(engine::GameObject* hitByGo);
    /// Breaks the wreck: off its pile, the crushed-car hook, and the object goes.
    void RemoveByHit();
    /// True once the last hit has broken it.
    bool IsBroken() const { return broken_; }
    /// The scale of the crushed pivot at `lifeLeft`: (10, 10, 2 * lifeLeft).
    static engine::Vec3 FlattenScale(int lifeLeft);

    static constexpr const char* BreakerTag = "Breaker";
    static constexpr float HitInterval = 0.2f;
    static constexpr float HapticInterval = 0.1f;
    static constexpr const char* HitEffect = "Effect/Prefabs/Effect_CrashedCar_Hit";
    static constexpr const char* BreakEffect = "Effect/Prefabs/Effect_CrashedCar";
    static constexpr const char* ResourceFolder =
        "Entities/Prefabs/Car/PreparedCar/Land/Racing/new/brokenCar/";
    /// The upward impulse of a wreck landing on the pile.
    static constexpr float DropImpulse = 10.0f;
    static constexpr float DropSeconds = 0.6f;

    /* FIELDS */
    engine::Ref<CarMaterial> carMaterial;
    /// The body's mesh (the painted hull).
    engine::Ref<engine::MeshRenderer> smr;
    /// The hit-throttle key: the object's id in decimal.
    std::string hashcode;
    int life = 5;
    engine::Ref<engine::Rigidbody> rb;
    /// The pile it lies in; none while carried.
    engine::Ref<CrashedCarStorage> crashedCarStorage;
    int mMatNo = 1;
    bool isTransStatus = true;
    /// The child whose local scale flattens the wreck (z up); the wreck itself when unset.
    engine::Ref<engine::GameObject> crushPivot;
    /// The two dented panels, driven by dentWeight0 and dentWeight1.
    std::vector<engine::Ref<engine::GameObject>> dentPanels;
    /// The dents' weights, 0 to 100: drawn in [30, 80) on creation.
    float dentWeight0 = 0;
    float dentWeight1 = 0;
    /// The collider's full height at life 5 (read from the collider on creation).
    float fullHeight = 0;

  private:
    void OnBreaker(engine::Collider& other);
    void SetSolid(bool solid);
    void ShowDents();
    void Flatten();
    void PlayEffect(const char* resource) const;
    static void Haptic(bool heavy);

    bool broken_ = false;
    bool dropping_ = false;
    std::vector<engine::Vec3> panelRest_;
    std::vector<engine::Quat> panelRestRotation_;
};

}  // namespace game
