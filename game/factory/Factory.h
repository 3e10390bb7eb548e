#pragma once
// One factory of the line, by the kind of part it consumes: the engine factory makes a bare body from its
// engines, the tire factory puts wheels on a body, the paint factory paints it. A cycle takes
// needCarPartNumber parts from the input storage, plays "Working" (whose clip calls WorkingStart,
// WorkingEffect, WorkingEnd and AnimationEnd), and puts the body on the output belt; a paused output belt
// leaves the body in the factory, and no new cycle starts until it has left.
//
// The factory works only once its building (the BuildingName on its object) is built.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/tween/Tween.h"
#include "game/core/EventDelegates.h"
#include "game/factory/CreatedCarStatus.h"
#include "game/parts/CarPartName.h"

namespace engine {
class Animator;
class TextMesh;
}  // namespace engine

namespace game {

class Belt;
class CarpartStorage;

class Factory : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<Factory>& type);
    static constexpr const char* WorkingState = "Working";
    /// The model name the engine factory gives its bodies.
    static constexpr const char* BodyCarName = "Halley";

    /// Finds the animator and listens to the output belt.
    void Awake() override;
    /// Listens to the input storage and the building status; shows the count; starts a cycle if it can.
    void Start() override;
    bool HandleMessage(std::string_view name, std::string_view argument) override;

    /// Free for a new body: not working, no body inside or waiting, and parts enough for a cycle.
    bool CheckCanGetNewCar() const;
    /// Takes a body to work on, then starts a cycle if it can.
    void SetNextCar(engine::GameObject* go);
    void CheckCanWork();
    void Working();

    /* ANIMATION EVENTS */
    void WorkingStart() {}
    void WorkingEffect();
    void WorkingEnd();
    void AnimationEnd();

    /// The building is built (or the factory names none).
    bool IsBuilt() const;
    /// "7/10": stored parts over the parts a cycle needs.
    std::string CountText() const;
    int StoredParts() const;

    /* FIELDS */
    int needCarPartNumber = 10;
    CarPartName carPartName = CarPartName::None;
    engine::Ref<CarpartStorage> carpartStorage;
    engine::Ref<Belt> toBelt;
    bool CanCreateCar = false;
    bool IsWorking = false;
    bool IsAnimation = false;
    engine::Ref<engine::GameObject> mItemRootGo;
    engine::Ref<engine::Animator> mFactoryAnimator;
    engine::Ref<engine::TextMesh> mText;
    engine::Ref<engine::GameObject> mNextCarGo;
    engine::Ref<engine::GameObject> mCurrentCarGo;
    ED_Void OnFactoryStatusChange;
    /// The key under which the factory keeps the bodies it holds ("" keeps nothing). A body whose cycle had
    /// begun comes back finished (its parts were taken), and leaves as soon as the output belt runs.
    std::string recordKey;
    /// Shown only once the building is built (the press, the count).
    std::vector<engine::Ref<engine::GameObject>> builtOnlyGo;

  private:
    void RefreshText();
    void ShowByBuildingState();
    void SaveBodies() const;
    void RestoreBodies();
    // The stage a body has once this factory's work on it is done.
    CreatedCarStatus FinishedStatus() const;
    void OnBeltStatusChange();
    // Puts the finished body on a running output belt; false when it stays.
    bool PassOnCurrentCar();
    void PlayCycle();

    engine::Tween fallbackCycle_;
};

}  // namespace game
