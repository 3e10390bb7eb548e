// The lots' unloading zones against the site's pads. A truck unloading at a lot stands still in its zone for
// a while, and any pad it touches meanwhile takes the player's money for a building they did not choose. So
// no zone may cover a pad, the zone holds the whole trailer of the largest truck, and that truck touches no
// pad wherever its trailer stands in the zone along it, nor where drive-to stops it (its tractor on the
// zone's middle). Every pad counts, whatever its building's status: a locked building shows its buy (or
// advert, or VIP) pad once it becomes buyable, a built one its upgrade pad. The zones are reached by drive-to
// with every building of the site standing, and lie by their lots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/buildings/BuildingName.h"
#include "game/parking/ParkingTrigger.h"
#include "game/vehicles/DriveToCommand.h"
#include "game/vehicles/PlayerVehicles.h"
#include "game/vehicles/TruckControl.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace {

// Ground distance from a zone's middle to the nearest space of its lot that still counts as by the lot.
constexpr float NearLot = 14;
constexpr const char* PadNames[] = {"BuyTrigger", "UpgradeTrigger", "WatchVideoTrigger", "VipShopTrigger"};

// A box's footprint on the ground: its middle, its two half extents and the unit direction of its first one.
struct Footprint {
    engine::Vec2 centre;
    engine::Vec2 half;
    engine::Vec2 axis;
    std::string what;

    engine::Vec2 Second() const { return {-axis.y, axis.x}; }
};

bool Overlap(const Footprint& a, const Footprint& b) {
    // Separating axes: the two edge directions of each rectangle.
    const engine::Vec2 d = b.centre - a.centre;
    for (const engine::Vec2& n : {a.axis, a.Second(), b.axis, b.Second()}) {
        const float ra =
            a.half.x * std::abs(glm::dot(a.axis, n)) + a.half.y * std::abs(glm::dot(a.Second(), n));
        const float rb =
            b.half.x * std::abs(glm::dot(b.axis, n)) + b.half.y * std::abs(glm::dot(b.Second(), n));
        if (std::abs(glm::dot(d, n)) >= ra + rb) return false;
    }
    return true;
}

engine::Vec2 Ground(const engine::Vec3& v) {
    return {v.x, v.z};
}

// The footprint of a box collider where it stands in the scene (active or not).
Footprint FootprintOf(const engine::BoxCollider& box) {
    const engine::Transform& t = box.gameObject().transform();
    const engine::Vec3 scale = t.LossyScale();
    engine::Vec2 axis = Ground(t.Rotation() * engine::Vec3(1, 0, 0));
    axis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : engine::Vec2(1, 0);
    return {Ground(t.TransformPoint(box.center)),
            engine::Vec2(std::abs(box.size.x * scale.x), std::abs(box.size.z * scale.z)) * 0.5f, axis,
            box.gameObject().Path()};
}

class UnloadZonesTest : public testsupport::ShippedContentFixture {
  protected:
    void SetUp() override {
        ShippedContentFixture::SetUp();
        ASSERT_NE(runtime->LoadSceneNow("GameScene"), nullptr) << "GameScene did not load";
        Frames(2);
        runtime->ForEachObject([this](engine::GameObject& go) {
            if (go.GetComponent<game::BuildingName>() != nullptr) buildings.push_back(&go);
            if (go.GetComponent<game::ParkingTrigger>() != nullptr) {
                if (auto* box = go.GetComponent<engine::BoxCollider>()) zones.push_back(box);
            }
            return true;
        });
        // Every building up, as on a site where the line runs (its halls are what a drive goes round).
        for (engine::GameObject* b : buildings) {
            if (engine::GameObject* up = b->FindChild("Unlock")) up->SetActive(true);
        }
        Frames(1);
        for (engine::GameObject* b : buildings) {
            for (const char* name : PadNames) {
                engine::GameObject* pad = b->FindChild(name);
                if (pad == nullptr) continue;
                if (auto* box = pad->GetComponent<engine::BoxCollider>()) pads.push_back(FootprintOf(*box));
            }
        }
    }

    // The largest truck level's tractor and trailer boxes in the frame of its tractor, straight behind it.
    bool LargestTruck(Footprint& head, Footprint& trailer) const {
        const engine::GameObject* root = runtime->FindByPath("PlayerTruck");
        const auto* control = root ? root->GetComponent<game::TruckControl>() : nullptr;
        if (control == nullptr || control->allTrucks.empty()) return false;
        const engine::GameObject* truck = control->allTrucks.back().Get();
        if (truck == nullptr) return false;
        const engine::GameObject* h = truck->FindChild("TruckHead");
        const engine::GameObject* t = truck->FindChild("TruckTrailer");
        const auto* hb = h ? h->GetComponent<engine::BoxCollider>() : nullptr;
        const auto* tb = t ? t->GetComponent<engine::BoxCollider>() : nullptr;
        if (hb == nullptr || tb == nullptr) return false;
        const engine::Vec3 origin = h->transform().LocalPosition();
        head = {Ground(hb->center), Ground(hb->size) * 0.5f, {1, 0}, "tractor"};
        trailer = {Ground(t->transform().LocalPosition() - origin + tb->center),
                   Ground(tb->size) * 0.5f,
                   {1, 0},
                   "trailer"};
        return true;
    }

    // `part` of a truck whose tractor stands at `at`, facing `forward` (unit, on the ground).
    static Footprint Place(const Footprint& part, const engine::Vec2& at, const engine::Vec2& forward) {
        const engine::Vec2 right(forward.y, -forward.x);
        return {at + right * part.centre.x + forward * part.centre.y, part.half, right, part.what};
    }

    std::vector<engine::GameObject*> buildings;
    std::vector<engine::BoxCollider*> zones;
    std::vector<Footprint> pads;
};

TEST_F(UnloadZonesTest, NoZoneNorTheLargestTruckInItTouchesAPad) {
    ASSERT_GE(zones.size(), 9u) << "the lots' zones are missing";
    ASSERT_GT(pads.size(), 100u) << "the pads are missing";
    Footprint head, trailer;
    ASSERT_TRUE(LargestTruck(head, trailer)) << "no largest truck level with a tractor and a trailer box";
    const float trailerLength = trailer.half.y * 2;

    for (const engine::BoxCollider* box : zones) {
        const Footprint zone = FootprintOf(*box);
        const std::string name = box->gameObject().Parent()->Name();
        for (const Footprint& pad : pads)
            EXPECT_FALSE(Overlap(zone, pad)) << "the zone of " << name << " covers " << pad.what;

        // Along the zone's long side.
        const bool alongFirst = zone.half.x >= zone.half.y;
        const engine::Vec2 along = alongFirst ? zone.axis : zone.Second();
        const float length = 2 * std::max(zone.half.x, zone.half.y);
        const float width = 2 * std::min(zone.half.x, zone.half.y);
        EXPECT_GE(length, trailerLength) << "the zone of " << name << " is shorter than the largest trailer";
        EXPECT_GE(width, trailer.half.x * 2)
            << "the zone of " << name << " is narrower than the largest trailer";

        // Poses: the trailer anywhere in the zone, and the tractor on its middle (where drive-to lets go),
        // facing either way.
        struct Pose {
            engine::Vec2 at;
            engine::Vec2 forward;
            const char* how;  // a literal; a string member here trips g++ 12's array-bounds warning at -O1
        };
        std::vector<Pose> poses;
        const float room = std::max(0.0f, (length - trailerLength) / 2);
        for (const float sign : {1.0f, -1.0f}) {
            const engine::Vec2 forward = along * sign;
            for (int i = 0; i <= 4; ++i) {
                const float s = -room + room * static_cast<float>(i) / 2;
                const engine::Vec2 trailerAt = zone.centre + along * s;
                poses.push_back({trailerAt - forward * trailer.centre.y, forward, "its trailer in the zone"});
            }
            poses.push_back({zone.centre, forward, "its tractor on the zone's middle"});
        }
        for (const Pose& pose : poses) {
            for (const Footprint* part : {&head, &trailer}) {
                const Footprint placed = Place(*part, pose.at, pose.forward);
                for (const Footprint& pad : pads) {
                    EXPECT_FALSE(Overlap(placed, pad))
                        << "a truck at " << name << " with " << pose.how << " (tractor at " << pose.at.x
                        << ", " << pose.at.y << ") touches " << pad.what << " with its " << part->what;
                }
            }
        }
    }
}

// Where drive-to leaves the largest truck at each zone when it comes from the truck's start or from another
// zone (the line's trips): the tractor on the path's end facing along it. Pads answer to the cab only, so the
// trailer, which may trail back over the lot's painted spaces and the row of pads in front of them, is not
// checked here.
TEST_F(UnloadZonesTest, TheLargestTruckDrivenToAZoneStandsItsCabOnNoPad) {
    Footprint head, trailer;
    ASSERT_TRUE(LargestTruck(head, trailer));
    const game::DrivenVehicle vehicle = game::PlayerVehicles::Controlled(*runtime);
    ASSERT_TRUE(vehicle) << "no truck under control";
    engine::NavSystem* nav = engine::NavSystem::ForCurrentRuntime();
    ASSERT_NE(nav, nullptr);

    std::vector<std::pair<std::string, engine::Vec3>> starts{
        {"the start", vehicle.body->transform().Position()}};
    for (const engine::BoxCollider* box : zones)
        starts.emplace_back(box->gameObject().Parent()->Name(), box->gameObject().transform().Position());

    for (const engine::BoxCollider* box : zones) {
        const std::string name = box->gameObject().Parent()->Name();
        const std::optional<engine::Vec3> goal =
            nav->NearestFree(box->gameObject().transform().Position(), vehicle.narrowRadius,
                             game::DriveToCommand::ArriveDistance);
        ASSERT_TRUE(goal) << name;
        for (const auto& [from, at] : starts) {
            if (from == name) continue;
            engine::NavPath path;
            for (const float radius : {vehicle.pathRadius, vehicle.narrowRadius}) {
                engine::NavQuery q;
                q.agentRadius = radius;
                path = nav->FindPath(at, *goal, q);
                if (path.ok()) break;
            }
            if (!path.ok() || path.points.size() < 2) continue;  // the reach test names it
            const engine::Vec2 end = Ground(path.points.back());
            const engine::Vec2 lastLeg = glm::normalize(end - Ground(path.points[path.points.size() - 2]));
            const Footprint placedHead = Place(head, end, lastLeg);
            for (const Footprint& pad : pads) {
                EXPECT_FALSE(Overlap(placedHead, pad))
                    << "driven from " << from << " to the zone of " << name << " (tractor at " << end.x
                    << ", " << end.y << "), the truck touches " << pad.what << " with its "
                    << placedHead.what;
            }
        }
    }
}

TEST_F(UnloadZonesTest, EveryZoneIsReachedByDriveToAndLiesByItsLot) {
    const game::DrivenVehicle vehicle = game::PlayerVehicles::Controlled(*runtime);
    ASSERT_TRUE(vehicle) << "no truck under control";
    engine::NavSystem* nav = engine::NavSystem::ForCurrentRuntime();
    ASSERT_NE(nav, nullptr);
    const engine::Vec3 from = vehicle.body->transform().Position();

    for (const engine::BoxCollider* box : zones) {
        const engine::GameObject& zone = box->gameObject();
        const std::string name = zone.Parent()->Name();
        const engine::Vec3 middle = zone.transform().Position();
        const std::optional<engine::Vec3> goal =
            nav->NearestFree(middle, vehicle.narrowRadius, game::DriveToCommand::ArriveDistance);
        engine::NavQuery q;
        q.agentRadius = vehicle.narrowRadius;
        EXPECT_TRUE(goal && nav->FindPath(from, *goal, q).ok())
            << "drive-to finds no way to the zone of " << name;

        float nearest = 1e9f;
        for (size_t i = 0; i < zone.Parent()->ChildCount(); ++i) {
            const engine::GameObject* space = zone.Parent()->Child(i);
            if (space->GetComponent<game::BuildingName>() == nullptr) continue;
            const engine::Vec3 p = space->transform().Position();
            nearest = std::min(nearest, std::hypot(p.x - middle.x, p.z - middle.z));
        }
        EXPECT_LE(nearest, NearLot) << "the zone of " << name << " lies far from its spaces";
    }
}

}  // namespace
