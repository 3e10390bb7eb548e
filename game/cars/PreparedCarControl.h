#pragma once
// The catalogue of the car models that can appear on the site, one in the game scene. The scene sorts the
// models into six classes (0 to 5) by the resource paths of their prefabs; the catalogue knows which models
// the player has unlocked ("Car_" + model; every class-0 model counts as unlocked) and makes new cars: a
// random unlocked one in a class mix that grows with its building's level, a still-locked one as a prize, or
// a given model in a given status when a lot restores its cars. A model's name is its prefab's file name; a
// car is given it before it wakes, so it finds its row of the car table.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/cars/CarStatus.h"

namespace game {

class CarItem;

class PreparedCarControl : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<PreparedCarControl>& type);
    /// Prefab of a model whose own prefab is missing, so a stored car of it is not lost.
    static constexpr const char* StandInCar = "Entities/Prefabs/CarLot/StandInCar";
    /// The one model that is never a catalogue car (the factory line's body).
    static constexpr const char* FactoryBody = "Halley";

    /// Subscribes to building and unlock changes, reads the level and loads the catalogue.
    void Awake() override;
    /// The scene's catalogue (the first one found), or none.
    static PreparedCarControl* Instance();

    /* CARS */
    /// A new instance (no parent) of a random unlocked model in the class mix of `level`.
    engine::GameObject* GetRandomPreparedCar() { return GetRandomUnlockCarBylevel(); }
    engine::GameObject* GetRandomUnlockCarBylevel();
    /// A new instance (no parent) of a random still-locked model of class `level` or below (lowering
    /// `level` while classes run out), once per runner map; none when there is none.
    engine::GameObject* GetRandomLockedCarByLevel();
    /// The template (prefab) of a model, or none (logged).
    const engine::GameObject* GetCarByName(const std::string& carName) const;
    /// A new car of the model under `parent` in `status` at once; a stickered car gets `stickerName`. None
    /// (logged) for a model the catalogue does not hold.
    CarItem* CreateCarByName(const std::string& carName, CarStatus status, engine::GameObject* parent,
                             const std::string& stickerName);
    /// True when the catalogue holds the model.
    bool HasCar(const std::string& carName) const { return mCarNameDict.count(carName) != 0; }
    /// The class a random unlocked pick starts from at `level` for the draws `half` (0 or 1, equal
    /// chance), `third` (0..2) and `r` (0..99).
    static int ChooseClass(int level, int half, int third, int r);

    /* LOADING */
    void LoadData();
    /// Moves newly unlocked models from the locked to the unlocked lists.
    void RefreshData();
    void LoadOneClass(std::vector<std::string>& lockedCar, std::vector<std::string>& unlockCar,
                      bool unlockAll);
    /// Re-reads `level`.
    void OnBuildStatusChange();
    /// The model name of a prefab path (its last segment).
    static std::string ModelOfPath(const std::string& path);

    /* FIELDS */
    /// The building whose level drives the class mix.
    std::string buildingName = "JunkYard1";
    /// Prefab paths per class, as the scene lists them; after loading, each holds that class's models that
    /// are still locked and not task-locked.
    std::vector<std::string> mClass0Cars, mClass1Cars, mClass2Cars, mClass3Cars, mClass4Cars, mClass5Cars;
    std::vector<std::string> mTaskLockedCars;
    std::vector<std::string> mClass0UnlockedCars, mClass1UnlockedCars, mClass2UnlockedCars,
        mClass3UnlockedCars, mClass4UnlockedCars, mClass5UnlockedCars;
    int level = 1;

  private:
    std::vector<std::string>* LockedList(int classNo);
    std::vector<std::string>* UnlockedList(int classNo);
    engine::GameObject* Make(const std::string& path, engine::GameObject* parent, CarStatus status,
                             bool setStatus);

    // Model name -> prefab path of every model the scene lists.
    std::map<std::string, std::string> mCarNameDict;
    bool loaded_ = false;
};

}  // namespace game
