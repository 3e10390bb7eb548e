// The game scene as the game loads it: every building of the unlock table placed once under its own name with
// the pads it needs, the scene's roots, the junkyard on the junk side of the camera's test, the race zone's
// doors, drive lanes between the buildings and an opening the player can drive straight through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/buildings/BuildingName.h"
#include "game/buildings/BuildingUpdateStatus.h"
#include "game/config/BuildLevelDataTemplate.h"
#include "game/config/BuildUpgradeTemplate.h"
#include "game/config/ConfigManager.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/JoystickControl.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace {

// Space the truck needs between two buildings, and the layers the drive check ignores.
constexpr float DriveLane = 6;
constexpr int GroundLayer = 8;
constexpr int TruckLayer = 9;
constexpr uint32_t SolidLayers = engine::Physics::AllLayers & ~(1u << GroundLayer) & ~(1u << TruckLayer);

class GameSceneLayoutTest : public testsupport::ShippedContentFixture {
  protected:
    void SetUp() override {
        ShippedContentFixture::SetUp();
        site = runtime->LoadSceneNow("GameScene");
        ASSERT_NE(site, nullptr) << "GameScene did not load";
        // What the scene and prefab data said while building (a missing prefab, a bad override or reference).
        for (const engine::LogLine& line : engine::Log::Captured()) {
            const bool fromData = line.text.rfind("scene '", 0) == 0 || line.text.rfind("prefab '", 0) == 0;
            if (fromData && line.level != engine::LogLevel::Info) dataComplaints.push_back(line.text);
        }
        // Placements find their parent buildings through the hierarchy, so names are read once it is whole.
        runtime->ForEachObject([this](engine::GameObject& go) {
            if (auto* b = go.GetComponent<game::BuildingName>())
                placements[b->GetBuildingName()].push_back(&go);
            return true;
        });
    }

    engine::GameObject* Find(const std::string& path) const { return runtime->FindByPath(path); }

    static float GroundDistance(const engine::Vec3& a, const engine::Vec3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }

    // What solid (neither ground, truck, pickup nor trigger) stands on a 4 x 4 pad and would keep the truck
    // off it.
    std::vector<std::string> SolidOn(const engine::GameObject& pad) const {
        std::vector<std::string> found;
        const engine::Vec3 centre = pad.transform().Position() + engine::Vec3(0, 1.2f, 0);
        for (engine::Collider* c : engine::Physics::OverlapBox(centre, engine::Vec3(1.9f, 1, 1.9f),
                                                               engine::Quat(1, 0, 0, 0), SolidLayers)) {
            if (!Ours(c->gameObject())) found.push_back(c->gameObject().Path());
        }
        return found;
    }
    // The truck and the money pile are meant to be driven into.
    bool Ours(const engine::GameObject& go) const {
        for (const char* root : {"PlayerTruck", "InitStorage"}) {
            const engine::GameObject* r = Find(root);
            if (r != nullptr && (&go == r || go.IsChildOf(r))) return true;
        }
        return false;
    }

    // The finished look's body of a building, whose box stands for the building's footprint.
    static engine::MeshRenderer* Body(engine::GameObject& building) {
        engine::GameObject* body = building.FindChild("Unlock/Normal/Body");
        return body ? body->GetComponent<engine::MeshRenderer>() : nullptr;
    }

    engine::Scene* site = nullptr;
    std::vector<std::string> dataComplaints;
    std::map<std::string, std::vector<engine::GameObject*>> placements;
};

TEST_F(GameSceneLayoutTest, EveryBuildingIsPlacedOnceUnderItsNameWithItsPads) {
    const auto& rows = game::BuildLevelDataTemplate::Dic();
    ASSERT_GT(rows.Size(), 0u) << "the unlock table did not load";
    for (const auto& row : rows) {
        const std::string& name = row->key;
        auto it = placements.find(name);
        if (it == placements.end()) {
            ADD_FAILURE() << "no placement forms the building name " << name;
            continue;
        }
        if (it->second.size() != 1) {
            ADD_FAILURE() << name << " is placed " << it->second.size() << " times";
            continue;
        }
        engine::GameObject& go = *it->second.front();
        EXPECT_EQ(go.Name(), name) << "the placement of " << name << " is named otherwise (" << go.Path()
                                   << ")";

        engine::GameObject* buy = go.FindChild("BuyTrigger");
        if (buy == nullptr) {
            ADD_FAILURE() << name << " has no buy pad";
        } else {
            EXPECT_NEAR(buy->transform().Position().y, 0, 0.25)
                << "the buy pad of " << name << " is off the ground";
            for (const std::string& what : SolidOn(*buy))
                ADD_FAILURE() << what << " stands on the pad of " << name;
        }
        EXPECT_TRUE(!row->NeedWatchAd || go.FindChild("WatchVideoTrigger") != nullptr)
            << name << ": no advert pad";
        EXPECT_TRUE(!row->iapLock || go.FindChild("VipShopTrigger") != nullptr) << name << ": no VIP pad";
        if (!game::BuildUpgradeTemplate::Lis(name).empty()) {
            EXPECT_NE(go.FindChild("UpgradeTrigger"), nullptr) << name << " levels but has no upgrade pad";
            EXPECT_NE(go.GetComponent<game::BuildingUpdateStatus>(), nullptr) << name << " levels but cannot";
        }
    }
    for (const auto& [name, objects] : placements) {
        EXPECT_NE(game::BuildLevelDataTemplate::Tem(name), nullptr)
            << "the scene forms the building name '" << name << "' (" << objects.front()->Path()
            << ") that has no row in the unlock table";
    }
}

TEST_F(GameSceneLayoutTest, TheSiteIsLaidOutForPlay) {
    for (const std::string& complaint : dataComplaints)
        ADD_FAILURE() << complaint;
    for (const char* root : {"Managers", "Sun", "MainCamera", "Cameras", "Site", "PlayerTruck", "InitStorage",
                             "HUD", "FloatingTextPlayer", "JoystickCanvas"}) {
        engine::GameObject* go = Find(root);
        EXPECT_TRUE(go != nullptr && go->Parent() == nullptr) << "the scene has no root " << root;
    }
    EXPECT_NE(Find("Site/Buildings"), nullptr) << "the placements have no Buildings object";
    EXPECT_NE(engine::Light::Main(), nullptr) << "no light";
    EXPECT_NE(runtime->FindObjectOfType<game::JoystickControl>(), nullptr) << "no joystick";

    // The camera rig: all six virtual cameras taken, the player's live.
    game::CameraControl* cameras = game::CameraControl::GetCameraControl();
    ASSERT_NE(cameras, nullptr) << "the main camera has no CameraControl";
    for (const auto* cam : {&cameras->mPlayerCamera, &cameras->buildCamera, &cameras->build2Camera,
                            &cameras->mRunCamera, &cameras->mRacingCamera, &cameras->mFoucsCamera}) {
        EXPECT_NE(cam->Get(), nullptr) << "a virtual camera of the rig is missing";
    }
    EXPECT_TRUE(cameras->IsPlayerCamera());

    // The junkyard and its whole lot lie where the camera counts as the junk area; the wash factory does not.
    for (const auto& [name, objects] : placements) {
        if (name.rfind("JunkYard1", 0) != 0) continue;
        EXPECT_LT(objects.front()->transform().Position().x, game::CameraControl::JunkAreaMaxX)
            << name << " lies outside the junk area";
    }
    if (engine::GameObject* wash = Find("WashFactory1")) {
        EXPECT_GT(wash->transform().Position().x, game::CameraControl::JunkAreaMaxX);
    }

    // The race zone's doors: triggers tagged as the truck expects.
    for (const char* door : {"RaceDoor", "NormalDoor"}) {
        engine::GameObject* go = Find(std::string("Site/RaceZone/") + door);
        ASSERT_NE(go, nullptr) << "the race zone has no " << door;
        EXPECT_EQ(go->Tag(), door);
        auto* trigger = go->GetComponent<engine::BoxCollider>();
        EXPECT_TRUE(trigger != nullptr && trigger->isTrigger) << door << " is not a trigger";
    }

    // Drive lanes between the buildings that stand on their own (parts stand inside their building's group).
    std::vector<std::pair<std::string, engine::Bounds>> bodies;
    for (const auto& [name, objects] : placements) {
        if (name.find('.') != std::string::npos) continue;
        if (engine::MeshRenderer* body = Body(*objects.front()))
            bodies.emplace_back(name, body->WorldBounds());
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            const engine::Bounds& a = bodies[i].second;
            const engine::Bounds& b = bodies[j].second;
            const float gapX = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
            const float gapZ = std::max(a.min.z - b.max.z, b.min.z - a.max.z);
            EXPECT_GE(std::max(gapX, gapZ), DriveLane)
                << "no drive lane between " << bodies[i].first << " and " << bodies[j].first;
        }
    }

    // The opening: the truck a few units from the money pile, the wash factory's buy pad a short straight
    // drive on, its first station's pad beside it, and nothing solid on the way.
    engine::GameObject* truck = Find("PlayerTruck");
    engine::GameObject* pile = Find("InitStorage");
    engine::GameObject* washPad = Find("WashFactory1/BuyTrigger");
    engine::GameObject* stationPad = Find("WashFactory1.WorkStation1/BuyTrigger");
    ASSERT_TRUE(truck && pile && washPad && stationPad) << "the opening is incomplete";
    const engine::Vec3 from = truck->transform().Position();
    const engine::Vec3 via = pile->transform().Position();
    const engine::Vec3 to = washPad->transform().Position();
    EXPECT_LE(GroundDistance(from, via), 10) << "the money pile is far from the truck";
    EXPECT_LE(GroundDistance(via, to), 12) << "the wash factory's pad is far from the money pile";
    EXPECT_LE(GroundDistance(to, stationPad->transform().Position()), 8) << "the first station's pad is far";
    for (const auto& [a, b] : {std::pair{from, via}, std::pair{via, to}}) {
        const engine::Vec3 mid((a.x + b.x) / 2, 1.2f, (a.z + b.z) / 2);
        const float half = GroundDistance(a, b) / 2;
        const float yaw = std::atan2(b.x - a.x, b.z - a.z) * (180 / std::numbers::pi_v<float>);
        const engine::Quat turn = engine::math::Euler(engine::Vec3(0, yaw, 0));
        for (engine::Collider* c :
             engine::Physics::OverlapBox(mid, engine::Vec3(1.5f, 1, half), turn, SolidLayers)) {
            if (!Ours(c->gameObject()))
                ADD_FAILURE() << c->gameObject().Path() << " stands in the truck's way through the opening";
        }
    }
}

}  // namespace
