/*
 * Drives the render system on a renderer that draws nothing and checks the frame it builds: what
 * is culled, how draws are grouped and ordered, and which camera is used. Tests place components
 * through the fixture, run a frame with Draw, then read the counters in Stats or the batches in
 * Frame. Draw returns a reference, so its values are checked before the next Draw. Others cover
 * meshes given as raw data, text, sprites, interface quads, failing screenshots, skipped frame
 * builds and the camera's screen mapping.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using RenderSystemTest = testsupport::RenderFixture;

TEST_F(RenderSystemTest, CullsWhatTheCameraCannotSee) {
    struct Case {
        Vec3 position;
        bool visible;
    };
    // Positions are box centres, and the boxes reach half a unit further each way. The last one
    // spans x from 3.1 to 4.1 and so overlaps the edge at 3.25, which a test of the centre alone
    // would miss.
    const Case cases[] = {
        {{0, 0, 10}, true},     // straight ahead
        {{0, 0, -10}, false},   // behind
        {{100, 0, 10}, false},  // far off to the side
        {{0, 0, 2000}, false},  // beyond the far plane
        {{0, 0, 0.1f}, true},   // straddling the near plane
        {{3.6f, 0, 10}, true},  // partly inside the right edge (half-width 3.25 at this distance)
    };
    for (const Case& c : cases)
        Box(c.position);
    const RenderStats& s = Draw();
    int visible = 0;
    for (const Case& c : cases)
        visible += c.visible;
    EXPECT_EQ(s.meshRenderers, 6);
    EXPECT_EQ(s.meshesVisible, visible);
    EXPECT_EQ(s.meshesCulled, 6 - visible);
    // A box has 12 triangles and three boxes are visible, so 36 are counted; culled meshes add
    // none.
    EXPECT_EQ(s.triangles, size_t(visible) * 12);
    // Turning the camera round shows the one behind (and the one straddling the camera) and hides the rest.
    cameraObject->transform().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(Draw().meshesVisible, 2);
}

TEST_F(RenderSystemTest, BatchesByMeshAndMaterialNotByColour) {
    for (int i = 0; i < 20; ++i) {
        // Five columns and four rows at one depth, all inside the view, so culling cannot lower
        // the count.
        MeshRenderer* mr = Box({float(i % 5) - 2, float(i / 5) - 2, 15});
        mr->color = {float(i) / 20, 0.5f, 0.5f, 1};  // colour rides along per instance
    }
    const RenderStats& one = Draw();
    // There is no light in this scene, hence no shadow pass, and the draw calls equal the batches.
    EXPECT_EQ(one.meshBatches, 1);
    EXPECT_EQ(one.drawCalls, 1);
    ASSERT_EQ(render->Frame().opaque.size(), 1u);
    EXPECT_EQ(render->Frame().opaque[0].count, 20u);

    Box({0, 0, 12})->mesh = "sphere";
    Box({0, 1, 12})->shader = ShaderKind::Unlit;
    MeshRenderer* car = Box({0, 2, 12});
    car->shader = ShaderKind::Car;
    car->SetFloat("_DirtValue", 0.5f);
    MeshRenderer* car2 = Box({1, 2, 12});
    car2->shader = ShaderKind::Car;
    car2->SetFloat("_DirtValue", 0.5f);  // same parameters: same batch as `car`
    MeshRenderer* car3 = Box({2, 2, 12});
    car3->shader = ShaderKind::Car;
    car3->SetFloat("_DirtValue", 0.9f);  // different: its own batch
    Box({3, 2, 12})->texture = "Textures/Crate";
    // The terms are the grid, the sphere, the unlit box, the two sets of car parameters and the
    // textured box.
    EXPECT_EQ(Draw().meshBatches, 1 + 1 + 1 + 2 + 1);
}

TEST_F(RenderSystemTest, SeeThroughMeshesDrawAfterOpaqueOnesFarToNear) {
    Box({0, 0, 10});
    MeshRenderer* nearGlass = Box({0, 0, 5});
    // An alpha below 1 is enough to move a mesh from the opaque list to the transparent one.
    nearGlass->color.a = 0.5f;
    MeshRenderer* farGlass = Box({0, 0, 20});
    farGlass->color.a = 0.5f;
    MeshRenderer* farther = Box({1, 0, 30});
    farther->color.a = 0.5f;
    MeshRenderer* middle = Box({0, 1, 12});
    middle->color.a = 0.5f;
    middle->shader = ShaderKind::Unlit;
    MeshRenderer* invisible = Box({0, 0, 8});
    // Fully transparent meshes are in neither list, so the counts below leave this one out.
    invisible->color.a = 0;
    Draw();
    const RenderFrame& f = render->Frame();
    ASSERT_EQ(f.opaque.size(), 1u);
    // Far to near: the two far ones share a batch (instances keep their order), the unlit one splits it
    // from the near one.
    ASSERT_EQ(f.transparent.size(), 3u);
    // Only neighbours in the sorted order may share a batch. The depths run 30, 20, 12, 5, and the
    // one at 5 cannot join the first two although its material matches, because it would then be
    // drawn before the one at 12.
    EXPECT_EQ(f.transparent[0].count, 2u);
    // A batch refers to a run of instances by its first index and count. Column 3 of the model
    // matrix holds the translation, so its z is the depth of the box.
    EXPECT_NEAR(f.instances[f.transparent[0].first].model[3].z, 30, 1e-4f);
    EXPECT_NEAR(f.instances[f.transparent[0].first + 1].model[3].z, 20, 1e-4f);
    EXPECT_EQ(f.transparent[1].shader, ShaderKind::Unlit);
    EXPECT_NEAR(f.instances[f.transparent[2].first].model[3].z, 5, 1e-4f);
}

TEST_F(RenderSystemTest, ShadowCastersAreCollectedInsideTheShadowBox) {
    Light* sun = Sun();
    for (int i = 0; i < 5; ++i)
        Box({float(i) * 2, 0, 10});
    Box({0, 0, -500})->castShadows = true;  // far outside the camera's shadow range
    MeshRenderer* noCast = Box({0, 1, 10});
    noCast->castShadows = false;
    const RenderStats& s = Draw();
    // Of the seven boxes, the distant one and the one with casting switched off are left out.
    EXPECT_EQ(s.shadowCasters, 5);
    EXPECT_EQ(s.shadowDrawCalls, 1);  // all boxes share one mesh
    EXPECT_EQ(s.drawCalls, s.meshBatches + s.shadowDrawCalls);
    EXPECT_TRUE(render->Frame().shadows);
    // The light's own switch stops the whole shadow pass, whatever the boxes ask for.
    sun->shadows = false;
    EXPECT_EQ(Draw().shadowCasters, 0);
}

TEST_F(RenderSystemTest, MainCameraIsTheTaggedOneElseTheFirst) {
    GameObject* other = runtime->CreateObject("Other Camera");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(render->MainCamera(), camera);
    // The tag moves to the second camera, which must win although the first is older and still
    // enabled.
    cameraObject->SetTag("Untagged");
    other->SetTag("MainCamera");
    EXPECT_EQ(render->MainCamera(), second);
    other->SetTag("Untagged");
    EXPECT_EQ(render->MainCamera(), camera);  // the first enabled
    // A disabled camera is passed over, so the next enabled one takes its place.
    camera->SetEnabled(false);
    EXPECT_EQ(render->MainCamera(), second);
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(render->MainCamera(), nullptr);
    Box({0, 0, 10});
    const RenderStats& s = Draw();  // no camera: nothing but the interface
    // The box exists and is enabled, yet it is not even counted, because without a camera no
    // meshes are gathered.
    EXPECT_EQ(s.meshRenderers, 0);
    EXPECT_FALSE(render->Frame().hasCamera);
}

TEST_F(RenderSystemTest, ListsFollowEnableDisableDestroyAndLateSystems) {
    MeshRenderer* a = Box({0, 0, 10});
    MeshRenderer* b = Box({1, 0, 10});
    MeshRenderer* c = Box({2, 0, 10});
    EXPECT_EQ(Draw().meshesVisible, 3);
    // The three boxes leave in three different ways: component disabled, object deactivated,
    // object destroyed. The first two can come back.
    a->SetEnabled(false);
    EXPECT_EQ(Draw().meshesVisible, 2);
    b->gameObject().SetActive(false);
    EXPECT_EQ(Draw().meshesVisible, 1);
    // The destroyed object gets a frame to go away before the one that is measured.
    runtime->Destroy(&c->gameObject());
    Frames(1);
    EXPECT_EQ(Draw().meshesVisible, 0);
    a->SetEnabled(true);
    b->gameObject().SetActive(true);
    EXPECT_EQ(Draw().meshesVisible, 2);
    // The list itself must have shrunk; skipping dead entries while drawing would not be enough.
    EXPECT_EQ(render->Lists().meshes.size(), 2u);

    // A second runtime whose render system is added after its objects were enabled.
    Runtime late;
    late.SetActiveScene(late.CreateScene("Late"));
    GameObject* cam = late.CreateObject("Camera");
    cam->AddComponent<Camera>();
    for (int i = 0; i < 3; ++i)
        late.CreateObject("Box")->AddComponent<MeshRenderer>()->transform().SetPosition({0, 0, 5});
    // These objects were enabled before the system existed, so it has to find them itself when it
    // is added.
    auto* rs = RenderSystem::AddHeadless(late);
    late.Step(1.0 / 60);
    EXPECT_EQ(rs->Stats().meshesVisible, 3);
}

TEST_F(RenderSystemTest, InlineMeshesBuildRepairAndRebuild) {
    Log::SetEcho(false);
    MeshRenderer* mr = Box({0, 0, 10});
    // Vertices given here take the place of the named mesh.
    mr->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mr->triangles = {0, 2, 1, 1, 2, 3};
    auto first = mr->ResolveMesh();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->TriangleCount(), 2u);
    EXPECT_EQ(mr->ResolveMesh(), first);  // unchanged data: the same mesh
    // Four vertices allow indices 0 to 3. The first triangle is kept, the second falls to 99, and
    // -4 is left over without partners, so one triangle remains.
    mr->triangles = {0, 2, 1, 1, 2, 99, -4};
    auto repaired = mr->ResolveMesh();
    ASSERT_TRUE(repaired);
    EXPECT_EQ(repaired->TriangleCount(), 1u);
    EXPECT_TRUE(Log::Contains("inline mesh repaired"));
    // With no valid triangle left there is nothing to repair, so the result is null, and the frame
    // below is drawn without this mesh.
    mr->triangles = {5, 6, 7};
    EXPECT_EQ(mr->ResolveMesh(), nullptr);
    EXPECT_EQ(Draw().meshesVisible, 0);
    // Once the vertices are gone the mesh name counts again, even though the triangle list is
    // still filled.
    mr->vertices.clear();
    mr->mesh = "nonsense";
    EXPECT_EQ(mr->ResolveMesh(), nullptr);
    mr->mesh = "cone";
    ASSERT_TRUE(mr->ResolveMesh());
    EXPECT_EQ(Draw().meshesVisible, 1);
    Log::SetEcho(true);
}

TEST_F(RenderSystemTest, TextSpritesAndInterfaceAreCounted) {
    GameObject* label = runtime->CreateObject("Label");
    label->transform().SetPosition({0, 0, 10});
    auto* text = label->AddComponent<TextMesh>();
    // Seven characters but six glyphs, since the space produces no quad.
    text->text = "Wash $5";
    text->faceCamera = true;
    GameObject* barObject = runtime->CreateObject("Bar");
    barObject->transform().SetPosition({0, 1, 10});
    auto* bar = barObject->AddComponent<SpriteRenderer>();
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.3f;
    GameObject* empty = runtime->CreateObject("Empty bar");
    empty->transform().SetPosition({0, 2, 10});
    auto* emptyBar = empty->AddComponent<SpriteRenderer>();
    emptyBar->fillMethod = FillMethod::Horizontal;
    // A bar filled to zero has nothing to show, so it adds neither a sprite nor a quad. The bar at
    // 0.3 still takes one whole quad.
    emptyBar->fillAmount = 0;

    Draw2DList ui;
    ui.Quad({0, 0, 100, 20}, Color::White());
    // The system is handed a pointer, so the list has to live until the frame is drawn.
    render->SetUiDrawList(&ui);
    const RenderStats& s = Draw();
    EXPECT_EQ(s.textMeshes, 1);
    EXPECT_EQ(s.sprites, 1);
    EXPECT_EQ(s.uiQuads, 1);
    const RenderFrame& f = render->Frame();
    // Text and the sprite: different textures, two batches; six glyphs plus one quad.
    ASSERT_EQ(f.quadBatches.size(), 2u);
    // Each quad has four vertices: 7 * 4 = 28.
    EXPECT_EQ(f.quadVertices.size(), (6u + 1u) * 4);
    // One call each for the text, the sprite and the interface.
    EXPECT_EQ(s.drawCalls, 3);
    // The interface list is forgotten after the frame.
    EXPECT_EQ(Draw().uiQuads, 0);
}

TEST_F(RenderSystemTest, HeadlessScreenshotReportsFailure) {
    Log::SetEcho(false);
    // The optional tells a callback that was never called from one that reported false.
    std::optional<bool> result;
    render->RequestScreenshot("/tmp/never.png", [&](bool ok) { result = ok; });
    EXPECT_TRUE(render->ScreenshotPending());
    Frames(1);
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_FALSE(render->ScreenshotPending());
    Log::SetEcho(true);
}

TEST_F(RenderSystemTest, AHeadlessBuildIntervalBuildsEveryNthFrameAndEveryScreenshotFrame) {
    Box({0, 0, 10});
    render->SetHeadlessBuildInterval(3);
    // FrameCount counts frames that were built, not steps of the runtime. Only differences from
    // this starting value are compared.
    const uint64_t before = render->FrameCount();
    Frames(7);  // built on the first, fourth and seventh
    EXPECT_EQ(render->FrameCount() - before, 3u);
    EXPECT_EQ(render->Stats().meshesVisible, 1);
    // A screenshot waits for no interval: the next frame is built (and headless reports failure).
    Log::SetEcho(false);
    std::optional<bool> result;
    render->RequestScreenshot("/tmp/never.png", [&](bool ok) { result = ok; });
    // This is the eighth step. By the interval the next build would be due on the tenth, so the
    // extra count comes from the screenshot alone.
    Frames(1);
    Log::SetEcho(true);
    EXPECT_TRUE(result.has_value());
    EXPECT_EQ(render->FrameCount() - before, 4u);
    // Two more steps must now add two builds, 4 + 2 = 6.
    render->SetHeadlessBuildInterval(0);  // counts as 1: every frame again
    Frames(2);
    EXPECT_EQ(render->FrameCount() - before, 6u);
}

TEST_F(RenderSystemTest, CameraMapsWorldToScreenAndBack) {
    cameraObject->transform().SetPosition({1, 2, 3});
    cameraObject->transform().SetEulerAngles({20, 30, 0});
    const Vec2 screen(540, 960);
    // A point straight ahead lands in the middle of the 540 by 960 screen, and its z gives back
    // the distance of 10.
    const Vec3 ahead = cameraObject->transform().Position() + cameraObject->transform().Forward() * 10.0f;
    const Vec3 centre = camera->WorldToScreenPoint(ahead, screen);
    EXPECT_NEAR(centre.x, 270, 1e-2f);
    EXPECT_NEAR(centre.y, 480, 1e-2f);
    EXPECT_NEAR(centre.z, 10, 1e-3f);
    // Up in the world is up on the screen (smaller y), right is right.
    EXPECT_LT(camera->WorldToScreenPoint(ahead + cameraObject->transform().Up(), screen).y, 480);
    EXPECT_GT(camera->WorldToScreenPoint(ahead + cameraObject->transform().Right(), screen).x, 270);
    Vec3 origin, dir;
    camera->ScreenPointToRay({100, 700}, screen, origin, dir);
    // Any distance in front of the camera would do, since all points on the ray share one pixel.
    // Projecting this one must return the pixel that the ray was made from.
    const Vec3 p = origin + dir * 7.0f;
    const Vec3 back = camera->WorldToScreenPoint(p, screen);
    EXPECT_NEAR(back.x, 100, 0.05f);
    EXPECT_NEAR(back.y, 700, 0.05f);
    // The point lies on the view axis, so it stays in the middle column in either projection.
    camera->orthographic = true;
    EXPECT_NEAR(camera->WorldToScreenPoint(ahead, screen).x, 270, 1e-2f);
}

}  // namespace
}  // namespace engine
