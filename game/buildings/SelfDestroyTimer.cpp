#include "game/buildings/SelfDestroyTimer.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace game {

void SelfDestroyTimer::Start() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return;
    // Bound to this component: the call dies with it if the object goes first.
    rt->scheduler().Delay(this, std::max(0.0f, lifetime), [this] {
        if (engine::Runtime* now = engine::Runtime::Current()) now->Destroy(&gameObject());
    });
}

void SelfDestroyTimer::Reflect(engine::TypeBuilder<SelfDestroyTimer>& type) {
    type.Field("lifetime", &SelfDestroyTimer::lifetime);
}

}  // namespace game
