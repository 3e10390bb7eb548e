#include "game/junkyard/JunkyardRegistration.h"

#include "engine/core/Reflect.h"
#include "game/junkyard/Destroyer.h"
#include "game/junkyard/DestroyerTrigger.h"
#include "game/junkyard/InitStorage.h"
#include "game/junkyard/StorageBase.h"

namespace game {

void RegisterJunkyardTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    r.Add<StorageBase>("StorageBase");
    r.Add<InitStorage>("InitStorage");
    r.Add<Destroyer>("Destroyer");
    r.Add<DestroyerTrigger>("DestroyerTrigger");
}

}  // namespace game
