#pragma once
// Named shader parameters of one renderer (floats, vectors and textures) that override the material's
// defaults and reach the shader as uniforms of the same name ("_DirtValue" -> uniform float _DirtValue).
//
// In scene data a block is a JSON object: a number is a float, an array of 3 or 4 numbers a vector (colours
// as [r, g, b, a]), a string a texture resource path: {"_DirtValue": 0.4, "_DirtyColor1Value": [0.3, 0.2,
// 0.1, 1], "_Decal": "Textures/Decals/Flame"}.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

/// One named parameter.
struct MaterialProperty {
    enum class Type { Float, Vector, Texture };
    std::string name;
    Type type = Type::Float;
    /// Float: x; Vector: all four.
    Vec4 value{0, 0, 0, 0};
    /// Texture: its resource path ("" = none).
    std::string texture;
    bool operator==(const MaterialProperty&) const = default;
};

class MaterialPropertyBlock {
  public:
    /// Longest accepted name and most parameters in one block; more are refused with a warning.
    static constexpr size_t MaxNameLength = 64;
    static constexpr size_t MaxProperties = 64;

    /// Sets (or replaces, whatever its type was) a parameter. Names must be 1..MaxNameLength letters, digits
    /// or '_' and not start with a digit (they become uniform names); others are refused and logged.
    bool SetFloat(std::string_view name, float value);
    bool SetVector(std::string_view name, const Vec4& value);
    bool SetColor(std::string_view name, const Color& value) {
        return SetVector(name, {value.r, value.g, value.b, value.a});
    }
    bool SetTexture(std::string_view name, std::string resourcePath);

    /// The float of that name, or none (also when the name holds a vector or texture).
    std::optional<float> GetFloat(std::string_view name) const;
    std::optional<Vec4> GetVector(std::string_view name) const;
    std::optional<std::string> GetTexture(std::string_view name) const;
    const MaterialProperty* Find(std::string_view name) const;
    bool Remove(std::string_view name);
    void Clear();

    bool Empty() const { return props_.empty(); }
    /// Parameters sorted by name.
    const std::vector<MaterialProperty>& Properties() const { return props_; }
    /// Equal blocks have equal hashes (the renderer batches on it); 0 for an empty block.
    uint64_t Hash() const { return hash_; }
    bool operator==(const MaterialPropertyBlock& o) const { return hash_ == o.hash_ && props_ == o.props_; }

    /// The JSON form described at the top of this file.
    FieldJson ToJson() const;
    /// Replaces the contents from the JSON form; entries of a wrong shape are skipped with a warning. False
    /// when `j` is not an object.
    bool FromJson(const FieldJson& j);

    /// True for a usable parameter name (see SetFloat).
    static bool ValidName(std::string_view name);

  private:
    MaterialProperty* Slot(std::string_view name);
    void Rehash();

    std::vector<MaterialProperty> props_;
    uint64_t hash_ = 0;
};

/// A property block field is written as the block's JSON object; as text it is that JSON.
template <>
struct FieldTraits<MaterialPropertyBlock> {
    static constexpr FieldKind kind = FieldKind::Other;
    static FieldJson ToJson(const MaterialPropertyBlock& b);
    static bool FromJson(const FieldJson& j, MaterialPropertyBlock& b, const RefResolver*);
    static std::string ToText(const MaterialPropertyBlock& b);
    static bool FromText(std::string_view s, MaterialPropertyBlock& b);
};
template <>
struct FieldOpsFor<MaterialPropertyBlock> {
    static const FieldOps& Get();
};

}  // namespace engine
