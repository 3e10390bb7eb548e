#pragma once
// The render subsystem's registration list: its component and enum types.

namespace engine {

/// Registers Camera, Light, MeshRenderer, TextMesh, SpriteRenderer and ParticleSystem (with their fields) and
/// the renderer's enums with the type registry. Safe to call twice.
void RegisterRenderTypes();

}  // namespace engine
