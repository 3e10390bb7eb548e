/*
 * Enters the physics enums and component classes into the shared TypeRegistry under their string
 * names.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // The numbers repeat the enumerators' positions by hand, from Force = 0 to VelocityChange = 3,
    // so reordering or inserting values in ForceMode means updating this list as well.
    r.AddEnum<ForceMode>("ForceMode",
                         {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}});
    r.AddEnum<QueryTriggers>("QueryTriggers", {{"Ignore", 0}, {"Collide", 1}});
    r.Add<Collider>("Collider");
    r.Add<BoxCollider>("BoxCollider");
    r.Add<SphereCollider>("SphereCollider");
    r.Add<CapsuleCollider>("CapsuleCollider");
    r.Add<Rigidbody>("Rigidbody");
    r.Add<HingeJoint>("HingeJoint");
}

}  // namespace engine
