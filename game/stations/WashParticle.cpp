/*
 * Points a particle system's emission at a given mesh, finding that system on first use.
 */
#include "game/stations/WashParticle.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void WashParticle::Init() {
    if (isInit) return;
    // Set before the search, so a failed search is logged once and not repeated; SetMesh then
    // returns early while `particle` stays unset.
    isInit = true;
    if (!particle) particle = GetComponentInChildren<engine::ParticleSystem>(true);
    if (!particle) engine::Log::Error("WashParticle on " + Name() + ": no particle system");
}

void WashParticle::SetMesh(engine::MeshRenderer* mesh) {
    Init();
    engine::ParticleSystem* p = particle.Get();
    if (p == nullptr) return;
    p->shape = engine::ParticleShape::Mesh;
    p->shapeMesh = mesh;
}

void WashParticle::Reflect(engine::TypeBuilder<WashParticle>& type) {
    type.Field("particle", &WashParticle::particle).Field("isInit", &WashParticle::isInit);
}

}  // namespace game
