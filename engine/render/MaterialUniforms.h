#pragma once
// The uniform values one mesh batch hands its shader: the shader's declared parameters at their defaults,
// overridden by the renderer's property block, plus any other parameter in the block. Every declared
// parameter is always set, so a batch never inherits the previous batch's value.

#include <string>
#include <vector>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class MaterialUniforms {
  public:
    /// The parameters `shader` declares, with their defaults, sorted by name (the car shader's _MetalValue,
    /// _DirtValue, _DecalValue, _RandomDirt, _DirtyColor1Value, _DirtyColor2Value, _Decal and the decal's
    /// placement _DecalSide and _DecalTop; none for the others).
    static const std::vector<MaterialProperty>& Declared(ShaderKind shader);
    /// The values to set for `shader` and `block`, sorted by name. A block entry whose type differs from the
    /// declared parameter's (a texture given for a float) is ignored in favour of the default.
    static std::vector<MaterialProperty> Pack(ShaderKind shader, const MaterialPropertyBlock& block);
};

}  // namespace engine
