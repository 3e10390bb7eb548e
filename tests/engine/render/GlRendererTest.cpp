/*
 * Draws real frames through GL into a hidden window and judges them by the pixels read back. The
 * fixture puts the renderer behind a runtime's render system with a main camera, so scene objects
 * take the same path as in a game: a test creates components, runs a frame, then samples the
 * image. World points are turned into pixels through the camera itself, which ties each colour
 * check to a place in the scene. Colours are compared with tolerances, or with each other, since
 * shading is not exact.
 */
#include "engine/render/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"
#include "tests/support/RuntimeFixture.h"

namespace engine {
namespace {

// A hidden offscreen window with the GL renderer behind a runtime's render system. Skipped (never failed)
// where no GL context can be made.
class GlRendererTest : public testsupport::RuntimeFixture {
  protected:
    // Unlike the colours the tests draw, so a sampled pixel tells plainly whether something covers
    // it.
    static constexpr Color Background{0.2f, 0.3f, 0.8f, 1};

    void SetUp() override {
        RuntimeFixture::SetUp();
        // Must be set before the window is opened, because SDL picks its video driver when video
        // is initialised.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Window::Settings ws;
        ws.width = 270;
        ws.height = 480;
        ws.hidden = true;
        std::string error;
        std::unique_ptr<Window> w = Window::Open(ws, error);
        // A machine without GL skips the test, but once a window exists, failing to create the
        // renderer is a real failure.
        if (!w) GTEST_SKIP() << "no GL context here: " << error;
        window = std::shared_ptr<Window>(std::move(w));
        auto renderer = GlRenderer::Create(window, error);
        ASSERT_TRUE(renderer) << error;
        // The raw pointer is taken before ownership moves into the render system; it stays usable
        // only while that system holds the renderer.
        gl = renderer.get();
        render = runtime->AddSystem<RenderSystem>(*runtime, std::move(renderer));
        GameObject* cam = runtime->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Background;
    }

    // Mesh and size keep their defaults, which draw a box; a test wanting another shape changes
    // them on the returned component.
    MeshRenderer* Box(Vec3 position, ShaderKind shader, Color color) {
        GameObject* go = runtime->CreateObject("Box");
        go->transform().SetPosition(position);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->shader = shader;
        mr->color = color;
        return mr;
    }

    // The frame drawn next, read back.
    ImageFile Shot() {
        Frames(1);
        auto img = gl->ReadPixels();
        // ASSERT cannot be used in a function that returns a value, so a failed read is recorded
        // here and an empty image is returned.
        EXPECT_TRUE(img);
        return img ? *img : ImageFile{};
    }

    // The point is cut to whole pixels and clamped to the image's edges. In an image 270 wide, (2,
    // 2) is pixel 2 * 270 + 2 = 542, at byte 2168. Alpha is not read but returned as 1.
    static Color At(const ImageFile& img, Vec2 p) {
        const int x = std::clamp(static_cast<int>(p.x), 0, img.width - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, img.height - 1);
        const uint8_t* px = &img.rgba[(size_t(y) * img.width + x) * 4];
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
    }
    // Alpha is ignored. The default tolerance of 0.02 is about 5 steps of an 8-bit channel.
    static bool Near(const Color& a, const Color& b, float tolerance = 0.02f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
    // Projects with the current camera and viewport, so the camera must be in its final place
    // before this is called.
    Vec2 Pixel(Vec3 world) const {
        const Vec3 p = camera->WorldToScreenPoint(world, gl->ViewportSize());
        return {p.x, p.y};
    }

    std::shared_ptr<Window> window;
    // This and the two pointers below are owned by the runtime's objects, not by the fixture. They
    // stay null when SetUp skips, and then gtest does not run the test body.
    GlRenderer* gl = nullptr;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

TEST_F(GlRendererTest, ScreenshotHasTheBoxWhereItIsDrawn) {
    Box({0, 0, 5}, ShaderKind::Unlit, {1, 0, 0, 1});
    const auto path = (std::filesystem::temp_directory_path() / "gh_render_box_test.png").string();
    // An optional tells a callback that never ran from one that reported a failure.
    std::optional<bool> written;
    // The callback captures a local by reference, so it has to run before the test ends; the check
    // right after the next frame makes sure that it did.
    render->RequestScreenshot(path, [&](bool ok) { written = ok; });
    Frames(1);
    ASSERT_TRUE(written);
    ASSERT_TRUE(*written);
    const auto img = ImageFile::LoadFile(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(Vec2(img->width, img->height), gl->ViewportSize());
    EXPECT_TRUE(Near(At(*img, Pixel({0, 0, 5})), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(*img, {2, 2}), Background));
    EXPECT_TRUE(Near(At(*img, Pixel({0, 1.5f, 5})), Background));  // above the box
    std::filesystem::remove(path);
    // The renderer's own count of draw calls has to match what the frame asked for.
    EXPECT_EQ(render->Stats().drawCalls, render->Frame().DrawCallCount());
}

TEST_F(GlRendererTest, LitBoxesShadeTheirFacesAndCastShadowsOnTheGround) {
    // The origin lies 45 degrees below the camera's horizon, so a pitch of 40 keeps the box near
    // the middle of the view.
    camera->transform().SetPosition({0, 6, -6});
    camera->transform().SetEulerAngles({40, 0, 0});
    GameObject* sun = runtime->CreateObject("Sun");
    sun->transform().SetEulerAngles({50, 90, 0});  // down and towards +x: the shadow falls to the box's right
    Light* light = sun->AddComponent<Light>();
    light->shadowStrength = 1;
    MeshRenderer* ground = Box({0, 0, 0}, ShaderKind::Standard, {0.8f, 0.8f, 0.8f, 1});
    ground->mesh = "plane";
    ground->size = {20, 1, 20};
    Box({0, 0.5f, 0}, ShaderKind::Standard, {0.9f, 0.9f, 0.9f, 1});
    const ImageFile img = Shot();
    // With the sun 50 degrees up, the 1 m high box throws a shadow 1 / tan 50, about 0.84 m long,
    // from x 0.5 to about 1.34. The point at x 1 is inside it; the one at x -1.5 is on the sunny
    // side.
    const float lit = Luma(At(img, Pixel({-1.5f, 0, 0})));
    const float shadowed = Luma(At(img, Pixel({1.0f, 0, 0})));
    EXPECT_LT(shadowed, lit * 0.75f) << "shadowed " << shadowed << " lit " << lit;
    // The box's top, facing the light, is brighter than the shadow beside it.
    EXPECT_GT(Luma(At(img, Pixel({0, 1.0f, -0.2f}))), shadowed);
    EXPECT_GT(render->Stats().shadowDrawCalls, 0);
}

TEST_F(GlRendererTest, PropertyBlocksReachTheCarShaderAndDefaultsComeBack) {
    MeshRenderer* car = Box({0, 0, 5}, ShaderKind::Car, {0.8f, 0.1f, 0.1f, 1});
    car->SetFloat("_DirtValue", 0.3f);
    car->SetVector("_RandomDirt", {0.5f, -0.25f, 1, 0.4f});
    // Values reach the shader when the car is drawn, so a frame must run before they are read
    // back.
    Frames(1);
    auto dirt = gl->UniformValue(ShaderKind::Car, "_DirtValue");
    ASSERT_TRUE(dirt);
    // UniformValue returns a four-part vector, and a single float is in its x.
    EXPECT_FLOAT_EQ(dirt->x, 0.3f);
    auto pattern = gl->UniformValue(ShaderKind::Car, "_RandomDirt");
    ASSERT_TRUE(pattern);
    EXPECT_EQ(*pattern, Vec4(0.5f, -0.25f, 1, 0.4f));
    // Without the parameter the shader gets its default again (a clean car), not the last value set.
    car->PropertyBlock().Clear();
    Frames(1);
    dirt = gl->UniformValue(ShaderKind::Car, "_DirtValue");
    ASSERT_TRUE(dirt);
    // The default is 1 and not 0, so this also tells a restored default from a value that was
    // merely zeroed.
    EXPECT_FLOAT_EQ(dirt->x, 1.0f);
    // An unknown name gives an empty result.
    EXPECT_FALSE(gl->UniformValue(ShaderKind::Car, "_NoSuchThing"));
}

// The car shader's parameters as the status look uses them: _DirtValue 0 is a car under mud and 1 a clean
// one, _MetalValue 0 faded paint and 1 a glossy coat, _DecalValue 1 shows the decal on the car's sides.
TEST_F(GlRendererTest, DirtGlossAndDecalChangeHowTheCarLooks) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "gh_render_car_decal";
    std::filesystem::create_directories(root / "Decals");
    ImageFile green;
    green.width = green.height = 8;
    // All zero at first; the loop then fills green and alpha, making each pixel opaque green.
    green.rgba.assign(8 * 8 * 4, 0);
    for (size_t i = 0; i < green.rgba.size(); i += 4) {
        green.rgba[i + 1] = 255;
        green.rgba[i + 3] = 255;
    }
    ASSERT_TRUE(green.WritePng((root / "Decals" / "Green.png").string()));
    // The content root is static, so the old one is kept and put back at the end for the tests
    // that follow.
    const std::string oldRoot = Resources::ContentRoot();
    Resources::SetContentRoot(root.string());

    GameObject* sun = runtime->CreateObject("Sun");
    sun->transform().SetEulerAngles({45, 20, 0});
    sun->AddComponent<Light>();
    // The car's right side (object +x) faces the camera.
    MeshRenderer* car = Box({0, 0, 4}, ShaderKind::Car, {0.1f, 0.2f, 0.85f, 1});
    car->size = {1.2f, 1.2f, 2.4f};
    car->transform().SetEulerAngles({0, -90, 0});
    // Turned a quarter, the car has its 1.2 m width along z, so the side towards the camera is at
    // 4 - 0.6 = 3.4.
    const Vec2 centre = Pixel({0, 0, 3.4f});
    // All three values are set on every call because they stay on the car; that way no look
    // depends on the one before.
    auto look = [&](float metal, float clean, float decal) {
        car->SetFloat("_MetalValue", metal);
        car->SetFloat("_DirtValue", clean);
        car->SetFloat("_DecalValue", decal);
        const ImageFile img = Shot();
        // Averaged over a patch, so one blotch of dirt does not decide.
        Color sum{0, 0, 0, 0};
        // Offsets -6, -3, 0, 3 and 6 both ways give 25 samples, hence the division by 25 below.
        for (int dy = -6; dy <= 6; dy += 3) {
            for (int dx = -6; dx <= 6; dx += 3) {
                const Color c = At(img, centre + Vec2(dx, dy));
                sum = {sum.r + c.r / 25, sum.g + c.g / 25, sum.b + c.b / 25, 1};
            }
        }
        return sum;
    };
    // Blue less the stronger of red and green: zero for grey, negative when another channel leads.
    // This compares hue without being thrown off by overall brightness.
    auto blueness = [](const Color& c) { return c.b - std::max(c.r, c.g); };
    const Color dirty = look(0, 0, 0), clean = look(0, 1, 0), painted = look(1, 1, 0);
    // Set without a file extension, relative to the content root. The earlier looks ran without a
    // decal, so they are the reference for the hidden one.
    car->SetTexture("_Decal", "Decals/Green");
    const Color stickered = look(1, 1, 1), hidden = look(1, 1, 0);
    // Only after the last look, since the decal has to be loaded from the temporary root first.
    Resources::SetContentRoot(oldRoot);
    std::filesystem::remove_all(root);

    EXPECT_LT(blueness(dirty), 0) << "mud hides the blue paint";
    EXPECT_GT(blueness(clean), 0.05f) << "a clean car shows its (faded) paint";
    EXPECT_GT(blueness(painted), blueness(clean) + 0.15f)
        << "a fresh coat is much more vivid than faded paint";
    EXPECT_GT(stickered.g - std::max(stickered.r, stickered.b), 0.2f)
        << "the decal covers the middle of the side";
    EXPECT_TRUE(Near(hidden, painted, 0.03f)) << "decal 0 hides it";
}

TEST_F(GlRendererTest, InterfaceDrawsOnTopWithClipsAndText) {
    Draw2DList ui;
    Draw2DCommand panel;
    panel.corners[0] = {0, 0};
    panel.corners[1] = {270, 0};
    panel.corners[2] = {270, 480};
    panel.corners[3] = {0, 480};
    panel.color = {1, 1, 1, 1};
    panel.clipped = true;
    // The panel covers the whole window, but the clip leaves x 20 to 120 and y 40 to 90. The
    // samples below are one inside, one left of it and one beneath it.
    panel.clip = {20, 40, 100, 50};
    ui.Add(panel);
    Draw2DCommand text;
    text.kind = Draw2DCommand::Kind::Text;
    text.corners[0] = {0, 300};
    text.corners[2] = {270, 400};
    text.text = "MMMM";
    text.pixelSize = 60;
    text.color = {0, 0, 0, 1};
    ui.Add(text);
    // The list is passed by pointer, so it must still exist when Shot draws the frame.
    render->SetUiDrawList(&ui);
    const ImageFile img = Shot();
    EXPECT_TRUE(Near(At(img, {70, 65}), Color::White()));
    EXPECT_TRUE(Near(At(img, {10, 65}), Background));
    EXPECT_TRUE(Near(At(img, {70, 100}), Background));
    // Counts near-black pixels in the text's box. The background's luma is 0.06 + 0.177 + 0.088 =
    // 0.325, well over the 0.1 limit, so only glyphs are counted.
    int dark = 0;
    for (int x = 0; x < 270; ++x) {
        for (int y = 300; y < 400; ++y)
            dark += Luma(At(img, {float(x), float(y)})) < 0.1f;
    }
    EXPECT_GT(dark, 500) << "the text's glyphs should cover part of its box";
}

TEST_F(GlRendererTest, WorldQuadsDrawWithoutErrors) {
    // Drops earlier log entries, so a GL error found below comes from this test's own drawing.
    Log::ClearCapture();
    GameObject* label = runtime->CreateObject("Label");
    label->transform().SetPosition({0, 1, 5});
    auto* text = label->AddComponent<TextMesh>();
    text->text = "Gear Hollow";
    text->faceCamera = true;
    GameObject* barObject = runtime->CreateObject("Bar");
    barObject->transform().SetPosition({0, -1, 5});
    auto* bar = barObject->AddComponent<SpriteRenderer>();
    bar->color = {0.1f, 0.9f, 0.1f, 1};
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    GameObject* sparks = runtime->CreateObject("Sparks");
    sparks->transform().SetPosition({0, 0, 6});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->blend = ParticleBlend::Additive;
    ps->emissionRate = 200;
    // Several frames, so the emitter has time to produce particles and the additive pass has
    // something to draw.
    Frames(10);
    const ImageFile img = Shot();
    EXPECT_FALSE(Log::Contains("GL error"));
    EXPECT_EQ(render->Stats().drawCalls, render->Frame().DrawCallCount());
    // The bar's kept half is on the left of its centre, the cut half shows the background.
    EXPECT_TRUE(Near(At(img, Pixel({-0.25f, -1, 5})), {0.1f, 0.9f, 0.1f, 1}, 0.05f));
    // Half of the 1 m bar is cut away, so a point 0.3 right of its centre lies within the full bar
    // but outside the kept part.
    EXPECT_TRUE(Near(At(img, Pixel({0.3f, -1, 5})), Background, 0.05f));
}

}  // namespace
}  // namespace engine
