#pragma once
// Base of the shapes that make up physics bodies and trigger volumes (BoxCollider, SphereCollider,
// CapsuleCollider).
//
// A collider is part of the nearest enabled Rigidbody on its own object or a parent (the body's compound
// shape); without one it is static, and moving its transform teleports it. It is in the physics world while
// it is enabled on an active object: OnEnable adds it, OnDisable (also on deactivation and destruction)
// takes it out and ends its overlaps (see PhysicsSystem for the callbacks). The object's lossy scale scales
// the shape; the object's layer decides what it collides with and which ray casts see it. Field changes
// (size, radius, center, isTrigger), layer changes and re-parenting under or away from a body take effect at
// the next fixed step or query.

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<Collider>& type);
    ~Collider() override;

    /* LIFECYCLE */
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /* QUERIES */
    /// The body this collider is part of; nullptr when it is static. Out of the world (deactivated, disabled,
    /// or a stand-in) the body it would be part of: the nearest enabled Rigidbody on its object or a parent.
    Rigidbody* attachedRigidbody() const;
    /// True when this collider's object, or the object of the body it is part of, carries `tag` (a truck's
    /// wheel collider counts as the tagged truck).
    bool CompareTagInBody(std::string_view tag) const;
    /// True while the collider is in the physics world.
    bool InWorld() const { return system_ != nullptr; }
    /// The shape in the object's local space, before the object's scale.
    virtual ColliderShape Shape() const = 0;
    /// True for the stand-in given as `other` to exit callbacks when the real collider has been destroyed:
    /// a detached copy with the dead object's name, tag, layer and shape (under a copy of its body's object,
    /// name, tag and layer, with a Rigidbody, when it had one), alive for that call only.
    bool IsStandIn() const { return standIn_; }

    /* FIELDS */
    /// Reports overlaps (OnTrigger*) instead of colliding.
    bool isTrigger = false;
    /// Centre of the shape in the object's local space.
    Vec3 center{0, 0, 0};

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    void MarkStandIn() {
        standIn_ = true;
        destroying_ = true;
    }

    // Set while registered; the runtime owns the system and outlives its components.
    PhysicsSystem* system_ = nullptr;
    bool standIn_ = false;
};

}  // namespace engine
