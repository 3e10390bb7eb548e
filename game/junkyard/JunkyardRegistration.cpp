/*
 * Adds the junkyard's component types to the shared type registry, each under a fixed name.
 */
#include "game/junkyard/JunkyardRegistration.h"

#include "engine/core/Reflect.h"
#include "game/junkyard/AutoCollectCar.h"
#include "game/junkyard/Destroyer.h"
#include "game/junkyard/DestroyerTrigger.h"
#include "game/junkyard/FullJunkPanel.h"
#include "game/junkyard/InitStorage.h"
#include "game/junkyard/JunkYard.h"
#include "game/junkyard/JunkYardUpdateDesc.h"
#include "game/junkyard/RewardAutoCollectCar.h"
#include "game/junkyard/RewardCreateCarControl.h"
#include "game/junkyard/StorageBase.h"

namespace game {

void RegisterJunkyardTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    // Types that others name as their base in Reflect come first: StorageBase before InitStorage,
    // and AutoCollectCar before RewardAutoCollectCar. Keep that order when adding a type. The
    // strings match the class names, so a renamed class needs its string changed as well.
    r.Add<StorageBase>("StorageBase");
    r.Add<InitStorage>("InitStorage");
    r.Add<Destroyer>("Destroyer");
    r.Add<DestroyerTrigger>("DestroyerTrigger");
    r.Add<JunkYard>("JunkYard");
    r.Add<AutoCollectCar>("AutoCollectCar");
    r.Add<RewardAutoCollectCar>("RewardAutoCollectCar");
    r.Add<RewardCreateCarControl>("RewardCreateCarControl");
    r.Add<JunkYardUpdateDesc>("JunkYardUpdateDesc");
    r.Add<FullJunkPanel>("FullJunkPanel");
}

}  // namespace game
