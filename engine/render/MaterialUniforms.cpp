/*
 * Works out the complete, name-sorted list of uniform values for a shader and a property block.
 * Pack starts from a copy of the Declared defaults and merges the block's entries into it. Both
 * steps depend on one ordering by name, which Sorted establishes and each insertion preserves.
 */
#include "engine/render/MaterialUniforms.h"

#include <algorithm>

namespace engine {

namespace {

MaterialProperty Float(const char* name, float v) {
    MaterialProperty p;
    p.name = name;
    p.type = MaterialProperty::Type::Float;
    p.value = {v, 0, 0, 0};
    return p;
}

MaterialProperty Vector(const char* name, Vec4 v) {
    MaterialProperty p;
    p.name = name;
    p.type = MaterialProperty::Type::Vector;
    p.value = v;
    return p;
}

MaterialProperty Texture(const char* name) {
    MaterialProperty p;
    p.name = name;
    p.type = MaterialProperty::Type::Texture;
    return p;
}

// Lets the table below be written in any order; Pack's binary search needs it sorted by this same
// comparison.
std::vector<MaterialProperty> Sorted(std::vector<MaterialProperty> v) {
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return v;
}

}  // namespace

const std::vector<MaterialProperty>& MaterialUniforms::Declared(ShaderKind shader) {
    static const std::vector<MaterialProperty> none;
    // Without a block a car mesh is a clean, glossy painted car.
    static const std::vector<MaterialProperty> car = Sorted({
        Float("_MetalValue", 1.0f),
        Float("_DirtValue", 1.0f),
        Float("_DecalValue", 0.0f),
        Vector("_RandomDirt", {0, 0, 0, 0.5f}),
        Float("_DirtyColor1Value", 0.3f),
        Float("_DirtyColor2Value", 0.7f),
        Texture("_Decal"),
        Vector("_DecalSide", {0, 0, 0, 0}),
        Vector("_DecalTop", {0, 0, 0, 0}),
    });
    return shader == ShaderKind::Car ? car : none;
}

std::vector<MaterialProperty> MaterialUniforms::Pack(ShaderKind shader, const MaterialPropertyBlock& block) {
    // A copy, so that merging never touches the static defaults shared by later calls.
    std::vector<MaterialProperty> out = Declared(shader);
    for (const MaterialProperty& p : block.Properties()) {
        auto it =
            std::lower_bound(out.begin(), out.end(), p.name,
                             [](const MaterialProperty& a, const std::string& n) { return a.name < n; });
        if (it != out.end() && it->name == p.name) {
            if (it->type == p.type) *it = p;
        } else {
            // Inserting at the lower bound keeps the list sorted for the next search. For the car
            // shader, a block with _DirtValue 0.4 and _Glow 2 replaces one of the nine defaults
            // and adds a tenth entry between _DirtyColor2Value and _MetalValue.
            out.insert(it, p);
        }
    }
    return out;
}

}  // namespace engine
