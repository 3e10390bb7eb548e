#pragma once
// The wash effect of a workstation: its particles rise from the surface of the car being worked on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class WashParticle : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<WashParticle>& type);

    /// Once: finds the particle system (on this object, else among its children, inactive ones too).
    void Init();
    /// Makes `mesh` the emission shape (none: the effect emits from its own object).
    void SetMesh(engine::MeshRenderer* mesh);

    /* FIELDS */
    engine::Ref<engine::ParticleSystem> particle;
    bool isInit = false;
};

}  // namespace game
