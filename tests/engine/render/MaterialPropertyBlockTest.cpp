/*
 * Checks a block of named material values and how it merges with a shader's declared uniforms.
 * Values go in through typed setters or JSON, come out through typed getters and sit in one list
 * sorted by name, so hash and equality follow the contents, not the order of setting. Pack then
 * lays a block over the defaults of a shader kind. Tests that provoke refusals switch the log echo
 * off and must switch it back on, because the setting belongs to Log and not to a block.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MaterialUniforms.h"

namespace engine {
namespace {

TEST(MaterialPropertyBlock, SetReplaceAndReadByType) {
    MaterialPropertyBlock b;
    EXPECT_TRUE(b.Empty());
    // Zero is the hash of a block with no entries, and Clear must lead back to it.
    EXPECT_EQ(b.Hash(), 0u);
    EXPECT_TRUE(b.SetFloat("_DirtValue", 0.25f));
    EXPECT_TRUE(b.SetColor("_DirtyColor1Value", {0.1f, 0.2f, 0.3f, 1}));
    EXPECT_TRUE(b.SetTexture("_Decal", "Textures/Decals/Flame"));
    EXPECT_EQ(b.GetFloat("_DirtValue"), 0.25f);
    EXPECT_EQ(b.GetVector("_DirtyColor1Value"), Vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(b.GetTexture("_Decal"), "Textures/Decals/Flame");
    // A name holds one value: setting another type replaces it, and reading it as the old type finds none.
    EXPECT_TRUE(b.SetVector("_DirtValue", {1, 2, 3, 4}));
    EXPECT_FALSE(b.GetFloat("_DirtValue"));
    EXPECT_EQ(b.Properties().size(), 3u);
    // Sorted by name.
    EXPECT_EQ(b.Properties().front().name, "_Decal");
    EXPECT_TRUE(b.Remove("_Decal"));
    EXPECT_FALSE(b.Remove("_Decal"));
    EXPECT_EQ(b.Properties().size(), 2u);
}

TEST(MaterialPropertyBlock, RefusesNamesThatCannotBeUniforms) {
    Log::SetEcho(false);
    MaterialPropertyBlock b;
    // Each name breaks a different rule: empty, leading digit, space, the gl_ prefix that GLSL
    // reserves, punctuation, and a letter outside ASCII.
    for (const char* bad : {"", "9lives", "has space", "gl_Position", "semi;colon", "é"})
        EXPECT_FALSE(b.SetFloat(bad, 1)) << bad;
    // One character over the limit is enough to be refused.
    EXPECT_FALSE(b.SetFloat(std::string(MaterialPropertyBlock::MaxNameLength + 1, 'a'), 1));
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(b.SetFloat("_ok9", 1));
    Log::SetEcho(true);
}

TEST(MaterialPropertyBlock, HashFollowsContents) {
    MaterialPropertyBlock a, b;
    // The two blocks get the same values in opposite order, so a hash that depended on insertion
    // order would differ here.
    a.SetFloat("_MetalValue", 0.5f);
    a.SetFloat("_DirtValue", 0.1f);
    b.SetFloat("_DirtValue", 0.1f);
    b.SetFloat("_MetalValue", 0.5f);
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_TRUE(a == b);
    b.SetFloat("_MetalValue", 0.6f);
    EXPECT_NE(a.Hash(), b.Hash());
    EXPECT_FALSE(a == b);
    // Setting the old value back restores equality, so past edits leave no trace in the
    // comparison.
    b.SetFloat("_MetalValue", 0.5f);
    EXPECT_TRUE(a == b);
    a.Clear();
    EXPECT_EQ(a.Hash(), 0u);
}

TEST(MaterialPropertyBlock, JsonRoundTripAndBadEntriesSkipped) {
    Log::SetEcho(false);
    // Three entries are usable. The other three fail one by one, for an object as value, a string
    // among numbers and a space in the name, without spoiling the rest.
    const FieldJson j = FieldJson::parse(
        R"({"_DirtValue": 0.4, "_DirtyColor2Value": [0.5, 0.4, 0.3], "_Decal": "Textures/Star",
            "_Bad": {"x": 1}, "_AlsoBad": [1, "two", 3], "not valid": 1})");
    MaterialPropertyBlock b;
    ASSERT_TRUE(b.FromJson(j));
    EXPECT_EQ(b.Properties().size(), 3u);
    EXPECT_FLOAT_EQ(*b.GetFloat("_DirtValue"), 0.4f);
    EXPECT_EQ(b.GetVector("_DirtyColor2Value"), Vec4(0.5f, 0.4f, 0.3f, 1));  // alpha 1 when left out
    EXPECT_EQ(b.GetTexture("_Decal"), "Textures/Star");

    MaterialPropertyBlock back;
    ASSERT_TRUE(
        FieldTraits<MaterialPropertyBlock>::FromText(FieldTraits<MaterialPropertyBlock>::ToText(b), back));
    EXPECT_TRUE(back == b);
    EXPECT_FALSE(b.FromJson(FieldJson::array()));
    EXPECT_FALSE(FieldTraits<MaterialPropertyBlock>::FromText("{not json", back));
    Log::SetEcho(true);
}

TEST(MaterialUniforms, CarDefaultsAreAlwaysSetAndTheBlockOverridesThem) {
    MaterialPropertyBlock b;
    b.SetFloat("_DirtValue", 0.8f);
    // Pack for Car keeps the declared float at its default of 1. Standard declares no such name,
    // so there the texture stays and counts as one of the three entries.
    b.SetTexture("_MetalValue", "Textures/Wrong");  // a texture where a float is declared: ignored
    b.SetFloat("_Extra", 3);
    const auto packed = MaterialUniforms::Pack(ShaderKind::Car, b);
    auto find = [&](const char* name) -> const MaterialProperty* {
        for (const auto& p : packed) {
            if (p.name == name) return &p;
        }
        return nullptr;
    };
    for (const auto& declared : MaterialUniforms::Declared(ShaderKind::Car))
        EXPECT_TRUE(find(declared.name.c_str())) << declared.name;
    ASSERT_TRUE(find("_DirtValue"));
    EXPECT_FLOAT_EQ(find("_DirtValue")->value.x, 0.8f);
    ASSERT_TRUE(find("_MetalValue"));
    EXPECT_EQ(find("_MetalValue")->type, MaterialProperty::Type::Float);
    EXPECT_FLOAT_EQ(find("_MetalValue")->value.x, 1.0f);
    ASSERT_TRUE(find("_DecalValue"));
    EXPECT_FLOAT_EQ(find("_DecalValue")->value.x, 0.0f);
    ASSERT_TRUE(find("_Extra"));
    EXPECT_TRUE(std::is_sorted(packed.begin(), packed.end(),
                               [](const auto& x, const auto& y) { return x.name < y.name; }));
    // The standard shader declares nothing: only the block's own entries.
    EXPECT_EQ(MaterialUniforms::Pack(ShaderKind::Standard, b).size(), 3u);
}

}  // namespace
}  // namespace engine
