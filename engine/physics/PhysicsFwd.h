#pragma once
// Forward declarations of the physics classes, for headers that name them only as Ref<T>, pointer, reference,
// parameter or return type. Code that uses one includes its header.

namespace engine {

class BoxCollider;
class CapsuleCollider;
class Collider;
class ContactTracker;
class HingeJoint;
class Layers;
class Physics;
class PhysicsSystem;
class PhysicsWorld;
class Rigidbody;
class SphereCollider;

}  // namespace engine
