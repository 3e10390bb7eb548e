// The game scene's race and building cameras on the screens the game meets, from 4:3 to 21:9 either way up:
// the race camera shows the whole loop, a building show the whole building with its pad, and every corner of
// the screen looks at the site's ground rather than past its edge. Checked through the renderer's own
// projection from the pose each virtual camera takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/buildings/BuildingLockStatus.h"
#include "game/buildings/BuildingName.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace {

using engine::Bounds;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::VirtualCamera;

struct Screen {
    const char* name;
    float width;
    float height;
};

constexpr Screen Screens[] = {
    {"Portrait4x3", 768, 1024},     {"Portrait9x16", 540, 960},    {"Reference", 768, 1280},
    {"Portrait19_5x9", 1080, 2340}, {"Portrait21x9", 1080, 2520},  {"Landscape4x3", 1024, 768},
    {"Landscape16x9", 1280, 720},   {"Landscape21x9", 2520, 1080},
};

class SceneCamerasTest : public testsupport::ShippedContentFixture {
  protected:
    void SetUp() override {
        ShippedContentFixture::SetUp();
        screen = &static_cast<engine::NullRenderer&>(engine::RenderSystem::AddHeadless(*runtime)->backend());
        ASSERT_NE(runtime->LoadSceneNow("GameScene"), nullptr);
        probe = runtime->CreateObject("Probe")->AddComponent<engine::Camera>();
        site = RenderedBounds("Site/Ground/Grass");
        ASSERT_FALSE(site.Empty());
    }

    // The world box of every mesh drawn under each of `paths`.
    Bounds RenderedBounds(std::initializer_list<std::string> paths) const {
        Bounds b;
        for (const std::string& path : paths) {
            GameObject* root = runtime->FindByPath(path);
            if (root == nullptr) {
                ADD_FAILURE() << "no " << path;
                continue;
            }
            for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                const Bounds w = r->WorldBounds();
                if (!w.Empty()) {
                    b.Add(w.min);
                    b.Add(w.max);
                }
            }
        }
        return b;
    }
    Bounds RenderedBounds(const std::string& path) const { return RenderedBounds({path}); }

    VirtualCamera* Rig(const std::string& path) const {
        GameObject* go = runtime->FindByPath(path);
        return go ? go->GetComponent<VirtualCamera>() : nullptr;
    }

    // Takes the pose `cam` settles on for a screen of `s`, on the probe.
    void Settle(VirtualCamera& cam, const Screen& s) {
        screen->SetViewportSize({s.width, s.height});
        cam.Snap();
        const engine::CameraState& state = cam.UpdateState(0);
        probe->transform().SetPositionAndRotation(state.position, state.rotation);
        probe->fieldOfView = state.fieldOfView;
    }

    // The share of the half screen the box's farthest corner reaches (1 is the edge; above 1 is cut off).
    float Reach(const Bounds& box, const Screen& s) const {
        float reach = 0;
        for (int i = 0; i < 8; ++i) {
            const Vec3 c((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                         (i & 4) ? box.max.z : box.min.z);
            const Vec3 p = probe->WorldToScreenPoint(c, {s.width, s.height});
            if (p.z <= 0) return 100;
            reach = std::max({reach, std::abs(p.x / s.width * 2 - 1), std::abs(p.y / s.height * 2 - 1)});
        }
        return reach;
    }

    // How far past the site's ground the screen's corners look (world units on the ground; above the horizon
    // counts as far).
    float PastTheSite(const Screen& s) const {
        float past = 0;
        for (const Vec2 px : {Vec2(0, 0), Vec2(s.width, 0), Vec2(0, s.height), Vec2(s.width, s.height)}) {
            Vec3 origin, dir;
            probe->ScreenPointToRay(px, {s.width, s.height}, origin, dir);
            if (dir.y >= 0) return 1e6f;
            const Vec3 hit = origin + dir * ((site.max.y - origin.y) / dir.y);
            past = std::max(
                {past, site.min.x - hit.x, hit.x - site.max.x, site.min.z - hit.z, hit.z - site.max.z});
        }
        return past;
    }

    engine::NullRenderer* screen = nullptr;
    engine::Camera* probe = nullptr;
    Bounds site;
};

TEST_F(SceneCamerasTest, TheRaceCameraShowsTheWholeLoopOverGroundOnEveryScreen) {
    VirtualCamera* racing = Rig("Cameras/RacingCamera");
    ASSERT_NE(racing, nullptr);
    const Bounds loop = RenderedBounds("Site/RaceZone/Track");
    ASSERT_FALSE(loop.Empty());
    for (const Screen& s : Screens) {
        SCOPED_TRACE(s.name);
        Settle(*racing, s);
        const float reach = Reach(loop, s);
        EXPECT_LE(reach, 1) << "the loop is cut off";
        EXPECT_GT(reach, 0.75f) << "the loop fills the screen's narrower side";
        EXPECT_LE(PastTheSite(s), 0) << "the screen shows past the site";
    }
}

TEST_F(SceneCamerasTest, ABuildingShowFramesTheBuildingAndItsPadOverGroundOnEveryScreen) {
    std::vector<GameObject*> factories;
    runtime->ForEachObject([&](GameObject& go) {
        if (auto* name = go.GetComponent<game::BuildingName>();
            name != nullptr && name->mBuildType == game::BuildingTypes::Factory)
            factories.push_back(&go);
        return true;
    });
    ASSERT_GE(factories.size(), 10u);
    for (const char* rig : {"Cameras/BuildCamera", "Cameras/Build2Camera"}) {
        VirtualCamera* cam = Rig(rig);
        ASSERT_NE(cam, nullptr) << rig;
        for (GameObject* building : factories) {
            // Where the building's unlock sends the camera: its money point, or the building itself.
            auto* lock = building->GetComponent<game::BuildingLockStatus>();
            ASSERT_NE(lock, nullptr) << building->Path();
            GameObject* target = lock->mMoneyShowPoint.Get() ? lock->mMoneyShowPoint.Get() : building;
            cam->SetFollow(target);
            cam->SetLookAt(target);
            const std::string path = building->Path();
            const Bounds shown = RenderedBounds({path + "/Unlock/Normal", path + "/BuyTrigger"});
            // A roof within a few units of the site's edge is seen past it from any camera that sees the
            // whole roof (CrashFactory4 at the east fence): there a sliver beyond the edge is the best there
            // is.
            const float room = std::min({shown.min.x - site.min.x, site.max.x - shown.max.x,
                                         shown.min.z - site.min.z, site.max.z - shown.max.z});
            const float allowedPast = room < 3 ? 8.0f : 0.0f;
            for (const Screen& s : Screens) {
                SCOPED_TRACE(std::string(rig) + " " + path + " " + s.name);
                Settle(*cam, s);
                const float reach = Reach(shown, s);
                EXPECT_LE(reach, 1) << "the building is cut off";
                EXPECT_GT(reach, 0.4f) << "the building is lost in its surroundings";
                EXPECT_LE(PastTheSite(s), allowedPast) << "the screen shows past the site";
            }
        }
    }
}

}  // namespace
