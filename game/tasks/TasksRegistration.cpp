/*
 * Gives the engine's type registry the names and numbers of the tutorial steps, so that they can
 * be matched by name.
 */
#include "game/tasks/TasksRegistration.h"

#include "engine/core/Reflect.h"
#include "game/tasks/LearningType.h"

namespace game {

void RegisterTasksTypes() {
    // The pairs repeat the enum by hand, so a step added or renamed there must be changed here
    // too. Existing numbers must keep their meaning, because the current step is stored as its
    // int.
    engine::TypeRegistry::Get().AddEnum<LearningType>("LearningType", {{"None", 0},
                                                                       {"CollectMoney", 1},
                                                                       {"BuildWashFactory", 2},
                                                                       {"BuildingWashStation", 3},
                                                                       {"CollectCar", 4},
                                                                       {"GoToWash", 5},
                                                                       {"GoToCollectCleanCar", 6},
                                                                       {"GoToSold", 7},
                                                                       {"BuyTruck", 8},
                                                                       {"CollectMore", 9},
                                                                       {"Finish", 10}});
}

}  // namespace game
