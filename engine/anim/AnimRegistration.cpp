/*
 * Adds Animator to the shared type registry under the name "Animator".
 */
#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"

namespace engine {

void RegisterAnimTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<Animator>("Animator");
}

}  // namespace engine
