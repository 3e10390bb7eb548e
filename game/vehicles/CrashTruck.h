#pragma once
// The crushing truck the player drives on the crash ground in place of the transport truck: its turning
// rollers break wrecks, whose parts land in the part storage on its bed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class CarpartStorage;

class CrashTruck : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CrashTruck>& type);

    /// The part storage on the bed (none when the truck has none).
    CarpartStorage* Storage() const;

    /* FIELDS */
    /// The part storage on the bed.
    engine::Ref<CarpartStorage> carpartStorage;
    /// The life a wreck loses per roller hit.
    int damage = 1;
    /// The player steers it now.
    bool isControl = false;
};

}  // namespace game
