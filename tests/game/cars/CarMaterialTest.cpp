// A car mesh's status look: the shader targets of each status, the rise from nothing, the dirt pattern drawn
// on creation, and the numbered colour materials.

#include "game/cars/CarMaterial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::MeshRenderer;
using engine::Vec3;
using engine::Vec4;
using game::CarMaterial;
using game::CarStatus;

class CarMaterialTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::RegisterEngineTypes();  // the materials name their shader
        savedRoot_ = engine::Resources::ContentRoot();
    }
    void TearDown() override {
        engine::Resources::SetContentRoot(savedRoot_);
        RuntimeFixture::TearDown();
    }

    // A painted mesh as the car models have them: a car-shader renderer with a CarMaterial beside it.
    CarMaterial* Mesh(const char* name = "Body") {
        engine::GameObject* go = runtime->CreateObject(name);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->shader = engine::ShaderKind::Car;
        mr->color = {0.8f, 0.1f, 0.1f, 1};
        return go->AddComponent<CarMaterial>();
    }
    static MeshRenderer& RendererOf(CarMaterial* m) { return *m->bodyMeshRenderer.Get(); }
    // What the shader is given: (_MetalValue, _DirtValue, _DecalValue).
    static Vec3 Shown(CarMaterial* m) {
        const engine::MaterialPropertyBlock& b = RendererOf(m).PropertyBlock();
        return {b.GetFloat(CarMaterial::METAL_VALUE).value_or(-1),
                b.GetFloat(CarMaterial::DIRT_VALUE).value_or(-1),
                b.GetFloat(CarMaterial::DECAL_VALUE).value_or(-1)};
    }

    std::string savedRoot_;
};

TEST_F(CarMaterialTest, EachStatusHasItsLookAndTheOthersChangeNothing) {
    // lo == hi for a fixed look; none for the statuses that leave the look as it was.
    struct Case {
        CarStatus status;
        std::optional<Vec3> lo, hi;
    };
    const Vec3 before{0.25f, 0.5f, 0.75f};
    const std::vector<Case> cases = {
        {CarStatus::Dirty, Vec3(0, 0, 0), Vec3(0, 0, 0)},
        {CarStatus::Clean, Vec3(0, 1, 0), Vec3(0, 1, 0)},
        {CarStatus::Painted, Vec3(1, 1, 0), Vec3(1, 1, 0)},
        {CarStatus::Sticked, Vec3(1, 1, 1), Vec3(1, 1, 1)},
        {CarStatus::Crashed, Vec3(0, 0.3f, 0), Vec3(1, 1, 0)},
        {CarStatus::Cleaning, {}, {}},
        {CarStatus::Painting, {}, {}},
        {CarStatus::Sticking, {}, {}},
        {CarStatus::Selling, {}, {}},
        {CarStatus::Sold, {}, {}},
        {CarStatus::Any, {}, {}},
        {static_cast<CarStatus>(42), {}, {}},
    };
    for (const Case& c : cases) {
        for (const bool withAni : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "status " << static_cast<int>(c.status) << ", withAni " << withAni);
            CarMaterial* m = Mesh();
            m->SetValue(before.x, before.y, before.z, false);
            m->SetCarStatus(c.status, withAni);
            Frames(40);  // past the 0.5 s rise
            const Vec3 targets(m->metalValue, m->dirtValue, m->decalValue);
            if (!c.lo) {
                EXPECT_EQ(targets, before);
                EXPECT_EQ(Shown(m), before);
                EXPECT_FALSE(m->isAni);
                continue;
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(targets[i], (*c.lo)[i]) << "parameter " << i;
                EXPECT_LE(targets[i], (*c.hi)[i]) << "parameter " << i;
            }
            EXPECT_EQ(Shown(m), targets);
        }
    }
}

TEST_F(CarMaterialTest, TheLookRisesFromNothingInHalfASecondOfGameTimeAndThenStops) {
    CarMaterial* m = Mesh();
    m->SetCarStatus(CarStatus::Clean, false);
    ASSERT_EQ(Shown(m), Vec3(0, 1, 0));

    m->SetCarStatus(CarStatus::Sticked, true);
    // The rise starts from nothing, not from the clean look shown before.
    EXPECT_EQ(Shown(m), Vec3(0, 0, 0));
    EXPECT_TRUE(m->isAni);
    std::vector<float> seen;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        seen.push_back(Shown(m).x);
        const Vec3 v = Shown(m);
        EXPECT_FLOAT_EQ(v.x, v.y);  // all three rise together
        EXPECT_FLOAT_EQ(v.y, v.z);
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // About 0.25 s in, the look is about half way.
    EXPECT_NEAR(seen[14], 0.5f, 0.05f);
    const auto done = std::find(seen.begin(), seen.end(), 1.0f);
    ASSERT_NE(done, seen.end());
    EXPECT_NEAR(static_cast<float>(done - seen.begin() + 1) / 60, 0.5f, 1.5f / 60);
    EXPECT_FALSE(m->isAni);

    // Once stopped it no longer writes: a value set by hand stays.
    RendererOf(m).SetFloat(CarMaterial::METAL_VALUE, 0.3f);
    Frames(5);
    EXPECT_FLOAT_EQ(Shown(m).x, 0.3f);

    // Game time: with the clock stopped the rise waits.
    m->SetCarStatus(CarStatus::Painted, true);
    runtime->clock().SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(Shown(m), Vec3(0, 0, 0));
    EXPECT_TRUE(m->isAni);
    runtime->clock().SetTimeScale(1);
    Frames(35);
    EXPECT_EQ(Shown(m), Vec3(1, 1, 0));
}

TEST_F(CarMaterialTest, ADirtyLookAndADirtPatternOfItsOwnFromTheSeededRandomNumbers) {
    auto pattern = [](CarMaterial* m) {
        const engine::MaterialPropertyBlock& b = RendererOf(m).PropertyBlock();
        const float c1 = b.GetFloat(CarMaterial::DIRTY_COLOR1_VALUE).value_or(-9);
        const float c2 = b.GetFloat(CarMaterial::DIRTY_COLOR2_VALUE).value_or(-9);
        const Vec4 d = b.GetVector(CarMaterial::RANDOM_DIRT).value_or(Vec4(-9));
        EXPECT_GE(c1, 0);
        EXPECT_LE(c1, 1);
        EXPECT_GE(c2, 0);
        EXPECT_LE(c2, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(d[i], -1);
            EXPECT_LE(d[i], 1);
        }
        EXPECT_GE(d.w, 0.1f);
        EXPECT_LE(d.w, 1);
        return std::vector<float>{c1, c2, d.x, d.y, d.z, d.w};
    };
    engine::Random::SetSeed(7);
    CarMaterial* first = Mesh();
    CarMaterial* second = Mesh();
    EXPECT_EQ(Shown(first), Vec3(0, 0, 0));
    EXPECT_FALSE(first->isAni);
    EXPECT_NE(pattern(first), pattern(second)) << "two cars, two patterns";
    engine::Random::SetSeed(7);
    EXPECT_EQ(pattern(Mesh()), pattern(first)) << "the same seed, the same pattern";

    // TestMat draws a new pattern and shows the targets at once, ending a rise.
    first->SetCarStatus(CarStatus::Painted, true);
    const std::vector<float> old = pattern(first);
    first->TestMat();
    EXPECT_NE(pattern(first), old);
    EXPECT_EQ(Shown(first), Vec3(1, 1, 0));
    EXPECT_FALSE(first->isAni);

    // The sticker goes to the decal slot; "" takes it off.
    first->SetStickerTexture("UI/sticker_pattern/Flame");
    EXPECT_EQ(RendererOf(first).PropertyBlock().GetTexture(CarMaterial::DECAL), "UI/sticker_pattern/Flame");
    first->SetStickerTexture("");
    EXPECT_EQ(RendererOf(first).PropertyBlock().GetTexture(CarMaterial::DECAL), "");
}

TEST_F(CarMaterialTest, ANumberedColourMaterialRepaintsTheMeshAndKeepsItsLook) {
    engine::Resources::SetContentRoot(GH_CONTENT_DIR);
    CarMaterial* m = Mesh();
    m->SetCarStatus(CarStatus::Painted, false);
    const engine::MaterialPropertyBlock look = RendererOf(m).PropertyBlock();
    MeshRenderer& mr = RendererOf(m);
    mr.shader = engine::ShaderKind::Standard;
    // The racing tables paint cars and wrecks with colours 1 to 8: each is a colour of its own.
    std::vector<engine::Color> colours;
    for (int no = 1; no <= 8; ++no) {
        ASSERT_TRUE(m->ChangeMaterial(no)) << no;
        EXPECT_EQ(mr.shader, engine::ShaderKind::Car);
        EXPECT_EQ(std::count(colours.begin(), colours.end(), mr.color), 0) << "colour " << no << " repeats";
        colours.push_back(mr.color);
    }
    EXPECT_EQ(mr.PropertyBlock(), look);
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(CarMaterialTest, AMissingOrMalformedMaterialIsLoggedAndLeavesThePaintAsItWas) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "gh_car_material_test";
    std::filesystem::create_directories(root / "Entities/Materials/Car");
    const std::vector<std::pair<int, std::string>> files = {
        {1, "{\"color\": [0.1, 0.2, "},                                  // not JSON
        {2, "[0.1, 0.2, 0.3, 1]"},                                       // not an object
        {3, "{\"shader\": \"Car\"}"},                                    // no colour
        {4, "{\"color\": \"red\"}"},                                     // a colour that is not one
        {5, "{\"color\": [0.1, 0.2, 0.3, 1], \"shader\": \"Chrome\"}"},  // an unknown shader
        {6, "{\"color\": [0.1, 0.2, 0.3, 1], \"texture\": 3}"},          // a texture that is not a path
    };
    for (const auto& [no, text] : files)
        std::ofstream(root / ("Entities/Materials/Car/Car" + std::to_string(no) + "Mat.json")) << text;
    engine::Resources::SetContentRoot(root.string());

    CarMaterial* m = Mesh();
    MeshRenderer& mr = RendererOf(m);
    const engine::Color before = mr.color;
    for (const int no : {1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(no);
        engine::Log::ClearCapture();
        EXPECT_FALSE(m->ChangeMaterial(no));
        EXPECT_EQ(mr.color, before);
        EXPECT_EQ(mr.shader, engine::ShaderKind::Car);
        ASSERT_FALSE(engine::Log::Captured().empty());
        EXPECT_NE(engine::Log::Captured().back().text.find(CarMaterial::MaterialPath(no)), std::string::npos);
    }
    std::filesystem::remove_all(root);
}

TEST_F(CarMaterialTest, ALookGivenBeforeTheMeshWokeIsKept) {
    // A car wakes before its meshes and may give them its status first; a car made inactive does the same.
    engine::GameObject* car = runtime->CreateObject("Car");
    car->SetActive(false);
    engine::GameObject* go = runtime->CreateObject("Body", car);
    go->AddComponent<MeshRenderer>()->shader = engine::ShaderKind::Car;
    auto* m = go->AddComponent<CarMaterial>();
    m->SetCarStatus(CarStatus::Painted, false);
    car->SetActive(true);
    EXPECT_EQ(Shown(m), Vec3(1, 1, 0));
    EXPECT_TRUE(RendererOf(m).PropertyBlock().GetVector(CarMaterial::RANDOM_DIRT)) << "the pattern is drawn";
}

TEST_F(CarMaterialTest, WithoutARendererNothingBreaks) {
    engine::GameObject* go = runtime->CreateObject("Bare");
    auto* m = go->AddComponent<CarMaterial>();
    m->SetCarStatus(CarStatus::Painted, true);
    Frames(40);
    m->SetStickerTexture("UI/sticker_pattern/Flame");
    m->TestMat();
    EXPECT_FALSE(m->ChangeMaterial(1));
    EXPECT_EQ(Vec3(m->metalValue, m->dirtValue, m->decalValue), Vec3(1, 1, 0));
}

}  // namespace
