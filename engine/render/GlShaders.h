#pragma once
// GLSL ES 3.00 sources of the GL renderer's programs. Attribute locations are fixed in the sources:
// meshes 0 position, 1 normal, 2 uv, 3 colour, 4..7 the instance's model matrix columns, 8 the instance
// colour; quads 0 position, 1 uv, 2 colour.

namespace engine::glsl {

/// Vertex shader of the lit, unlit and car mesh programs.
extern const char* const MeshVertex;
extern const char* const StandardFragment;
extern const char* const UnlitFragment;
extern const char* const CarFragment;
/// The shadow pass: depth only.
extern const char* const DepthVertex;
extern const char* const DepthFragment;
/// World quads (text, sprites, particles) and the screen interface.
extern const char* const QuadVertex;
extern const char* const QuadFragment;

}  // namespace engine::glsl
