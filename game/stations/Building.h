#pragma once
// One workstation of a wash, paint or sticker building: takes one car at a time from its group, plays its
// "Working" animation over it, gives it the station's status at the animation's half-way event and sends it
// to the group's out-lot at the end event. Works at its level's table speed, 1.5 times that while the work
// boost is on. Only an enabled workstation (a built one: it sits in the building's built look) is in its
// group's list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/cars/CarStatus.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace game {

class BuildingControl;
class CarItem;
class CarPath;
class StickerStation;
class WashParticle;

class Building : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<Building>& type);
    /// Finds the group, the animator, the wash effect, the particle systems and the building name; listens
    /// to building status changes and to the work boost.
    void Awake() override;
    /// Reads the level and applies its speed.
    void Start() override;
    /// Joins the group's list (and applies the speed again once the level is known).
    void OnEnable() override;
    /// Leaves the group's list.
    void OnDisable() override;
    /// The animation's events: "WorkingEffect" and "WorkingFinish".
    bool HandleMessage(std::string_view name, std::string_view argument) override;

    /* WORK */
    /// Takes `carItem` (arrived from the in-lot): seats it on washCarParent, gives the wash effect the car's
    /// body and plays "Working" from its start. None: the station is idle again.
    void Working(CarItem* carItem);
    /// The half-way event: the car takes toCarStatus (and a sticker station's sticker); the task event for
    /// that status fires.
    void WorkingEffect();
    /// The end event: the car drives into the group's out-lot and the station is idle; a sticker station
    /// loads its next sticker.
    void WorkingFinish();

    /* SPEED */
    /// Sets every particle system's simulation speed and the animation float "Speed" to `speedRatio`.
    void SetSpeed(float speedRatio);
    /// The speed the station works at now: its level's table speed, x 1.5 under the work boost; none (false)
    /// when its kind has no table or the table has no row for the level.
    bool GetSpeed(float& speed) const;
    /// Re-reads the level; a new one (or the first) is stored and its speed applied.
    void CheckLevel();

    /// The task event a car reaching `status` fires ("" for a status no station gives).
    static std::string_view TaskEventFor(CarStatus status);
    /// Work boost factor.
    static constexpr float BoostRatio = 1.5f;

    /* FIELDS */
    /// The car's route from the group's in-lot to this station.
    engine::Ref<CarPath> startPath;
    engine::Ref<engine::Animator> animator;
    /// Where the car sits while it is worked on.
    engine::Ref<engine::GameObject> washCarParent;
    CarStatus toCarStatus = CarStatus::Clean;
    /// Holds or awaits a car (set by the group when it sends one).
    bool IsWorking = false;
    engine::Ref<BuildingControl> control;
    engine::Ref<WashParticle> washParticle;
    std::vector<engine::Ref<engine::ParticleSystem>> allParticles;
    std::string buildingNameStr;
    int32_t currentLevel = -1;
    engine::Ref<CarItem> washingCarItem;

  private:
    void ApplySpeed();
    StickerStation* Sticker() const;
    int ReadLevel() const;

    bool found_ = false;
};

}  // namespace game
