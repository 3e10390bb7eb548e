/*
 * Tests TargetGroup, which moves its object to the weighted centre of its members and reports a
 * radius that holds them all, along with member editing, a camera that follows a group, reading
 * members from JSON, and cloning. The position tests add members, step a frame so that the group
 * updates, and then read its transform. A member counts only while its object exists and is active
 * and its weight is a positive number, and several cases check what falls outside that rule.
 */
#include "engine/camera/TargetGroup.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/CameraRegistration.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::CameraTarget;
using engine::FieldJson;
using engine::FieldTraits;
using engine::GameObject;
using engine::TargetGroup;
using engine::Vec3;

class TargetGroupTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::RegisterCameraTypes();
        group = runtime->CreateObject("Group")->AddComponent<TargetGroup>();
    }
    // The object has no parent, so SceneResolver can later find it by its bare name.
    GameObject* At(const std::string& name, Vec3 p) {
        GameObject* go = runtime->CreateObject(name);
        go->transform().SetPosition(p);
        return go;
    }
    TargetGroup* group = nullptr;
};

// Holds a position instead of an object because the case table is built before a runtime exists;
// the test makes the objects from it.
struct Member {
    Vec3 position;
    float weight;
    float radius;
};
struct CentreCase {
    const char* name;
    std::vector<Member> members;
    Vec3 centre;
    float radius;
};

class WeightedCentre : public TargetGroupTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(WeightedCentre, SitsAtTheWeightedCentreAndHoldsEveryMember) {
    const CentreCase& c = GetParam();
    // Starting away from the origin lets the Empty case show that a group without members stays
    // put instead of going to zero.
    group->transform().SetPosition({7, 7, 7});
    int i = 0;
    // The running number gives the members distinct names: M0, M1 and so on.
    for (const Member& m : c.members)
        group->targets.push_back({At("M" + std::to_string(i++), m.position), m.weight, m.radius});
    Frames(1);
    const Vec3 p = group->transform().Position();
    EXPECT_NEAR(p.x, c.centre.x, 1e-4f);
    EXPECT_NEAR(p.y, c.centre.y, 1e-4f);
    EXPECT_NEAR(p.z, c.centre.z, 1e-4f);
    // The radius is the largest sum of a member's distance from the centre and its own radius. Two
    // members 10 apart with radius 1 give 5 + 1 = 6.
    EXPECT_NEAR(group->BoundingRadius(), c.radius, 1e-4f);
}

// In HeavierPullsHarder the centre is (0 * 3 + 8 * 1) / 4 = 2, and the light member at 8 sets the
// radius of 6. In BadNumbersDoNotCount a NaN radius is taken as 0 and its member still counts,
// while a NaN weight drops the member.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeightedCentre,
    ::testing::Values(CentreCase{"Empty", {}, {7, 7, 7}, 0},
                      CentreCase{"One", {{{1, 2, 3}, 1, 0.5f}}, {1, 2, 3}, 0.5f},
                      CentreCase{"EqualWeights", {{{0, 0, 0}, 1, 1}, {{10, 0, 0}, 1, 1}}, {5, 0, 0}, 6},
                      CentreCase{"HeavierPullsHarder", {{{0, 0, 0}, 3, 0}, {{8, 0, 0}, 1, 0}}, {2, 0, 0}, 6},
                      CentreCase{"ZeroAndNegativeWeightsDoNotCount",
                                 {{{0, 0, 0}, 1, 1}, {{100, 0, 0}, 0, 1}, {{-100, 0, 0}, -2, 1}},
                                 {0, 0, 0},
                                 1},
                      CentreCase{
                          "BadNumbersDoNotCount", {{{4, 0, 0}, 1, NAN}, {{9, 9, 9}, NAN, 1}}, {4, 0, 0}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TargetGroupTest, LostAndInactiveMembersDoNotCount) {
    GameObject* a = At("A", {2, 0, 0});
    GameObject* b = At("B", {20, 0, 0});
    GameObject* c = At("C", {-20, 0, 0});
    group->AddMember(a);
    group->AddMember(b);
    group->AddMember(c);
    group->AddMember(nullptr);
    // The null was refused without adding an entry.
    EXPECT_EQ(group->targets.size(), 3u);
    runtime->DestroyImmediate(b);
    c->SetActive(false);
    Frames(1);
    // Only a is left to count, as b is destroyed and c inactive. With c still counted, x would be
    // -9.
    EXPECT_NEAR(group->transform().Position().x, 2, 1e-5f);
    EXPECT_FALSE(group->IsEmpty());
    EXPECT_TRUE(group->RemoveMember(a));
    EXPECT_FALSE(group->RemoveMember(a));
    // Being empty means having no member that counts, so the inactive c does not stop this from
    // being true.
    EXPECT_TRUE(group->IsEmpty());
}

TEST_F(TargetGroupTest, AddingAMemberTwiceUpdatesIt) {
    GameObject* a = At("A", {0, 0, 0});
    group->AddMember(a, 1, 1);
    group->AddMember(a, 2, 3);
    // A second entry for the same object would make it pull on the centre twice.
    ASSERT_EQ(group->targets.size(), 1u);
    // FindMember returns the index in targets.
    EXPECT_EQ(group->FindMember(a), 0);
    EXPECT_FLOAT_EQ(group->targets[0].weight, 2);
    EXPECT_FLOAT_EQ(group->targets[0].radius, 3);
}

TEST_F(TargetGroupTest, FollowingCameraBacksOffUntilTheGroupFitsTheScreensNarrowerSide) {
    group->AddMember(At("A", {-10, 0, 0}), 1, 0);
    group->AddMember(At("B", {10, 0, 0}), 1, 0);
    auto* cam = runtime->CreateObject("Cam")->AddComponent<engine::VirtualCamera>();
    // The authored offset is much nearer than the 20 units the group needs, so any distance beyond
    // 5 comes from the framing.
    cam->followOffset = {0, 0, -5};
    cam->fieldOfView = 60;
    cam->groupFramingSize = 1;
    cam->SetFollow(&group->gameObject());
    // The cast relies on the headless render system having a NullRenderer as its backend, which
    // lets the test set the viewport size.
    auto& screen = static_cast<engine::NullRenderer&>(engine::RenderSystem::AddHeadless(*runtime)->backend());
    // A sphere of radius 10 fills a 60-degree view from 10 / sin(30°) = 20 away where the height is the
    // narrower side; on a portrait screen the width is, and its half angle is atan(tan 30° * aspect).
    const auto portrait = [](float aspect) {
        // Negative because the camera stands on the -z side of the group. An aspect of 0.5625
        // gives about -32.4, and 1080 / 2340 gives about -38.8.
        return -10 / std::sin(std::atan(std::tan(30 * engine::math::Deg2Rad) * aspect));
    };
    const struct {
        engine::Vec2 size;
        float z;
    } screens[] = {{{1280, 720}, -20},
                   {{960, 960}, -20},
                   {{540, 960}, portrait(0.5625f)},
                   {{1080, 2340}, portrait(1080.0f / 2340.0f)}};
    for (const auto& s : screens) {
        SCOPED_TRACE(testing::Message() << s.size.x << "x" << s.size.y);
        screen.SetViewportSize(s.size);
        // Called before the frame because the full new distance is expected at once, not at the
        // end of a damped approach.
        cam->Snap();
        Frames(1);
        EXPECT_NEAR(cam->transform().Position().z, s.z, 1e-3f);
    }
    // A close group keeps the authored offset.
    group->targets.clear();
    // A radius of 0.5 needs only about 1.9 units on the last portrait screen, less than the
    // authored 5, so the offset stands.
    group->AddMember(At("C", {0, 0, 0}), 1, 0.5f);
    cam->Snap();
    Frames(1);
    EXPECT_NEAR(cam->transform().Position().z, -5, 1e-3f);
}

// Resolves data paths as root object names of the test scene.
class SceneResolver : public engine::RefResolver {
  public:
    // Keeps a reference only, so the runtime has to outlive the resolver.
    explicit SceneResolver(engine::Runtime& rt) : rt_(rt) {}
    GameObject* Resolve(std::string_view path) const override { return rt_.FindByPath(path); }

  private:
    engine::Runtime& rt_;
};

TEST_F(TargetGroupTest, MembersReadFromDataAndRejectBadOnes) {
    GameObject* a = At("A", {0, 0, 0});
    SceneResolver resolver(*runtime);
    using Traits = FieldTraits<CameraTarget>;

    CameraTarget m;
    ASSERT_TRUE(Traits::FromJson(FieldJson::parse(R"({"target": "A", "weight": 2.5})"), m, &resolver));
    EXPECT_EQ(m.target.Get(), a);
    EXPECT_FLOAT_EQ(m.weight, 2.5f);
    // The data gives no radius, so the member keeps its default of 1.
    EXPECT_FLOAT_EQ(m.radius, 1);
    EXPECT_EQ(Traits::ToJson(m)["weight"], 2.5);

    for (const char* bad :
         {R"([1, 2])", R"({"target": "Nowhere"})", R"({"weight": "heavy"})", R"({"target": 3})", R"("A")"}) {
        // A fresh copy for each bad value, so a partial write from one cannot hide in the next.
        CameraTarget keep = m;
        EXPECT_FALSE(Traits::FromJson(FieldJson::parse(bad), keep, &resolver)) << bad;
        EXPECT_EQ(keep.target.Get(), a) << "a refused value leaves the member as it was";
    }
    CameraTarget fromText;
    // No resolver is passed here, and the name still has to lead to the object in the running
    // scene.
    EXPECT_TRUE(Traits::FromText(R"({"target": "A", "radius": 4})", fromText));
    EXPECT_EQ(fromText.target.Get(), a);
    EXPECT_FLOAT_EQ(fromText.radius, 4);
    // Text that is not JSON has to come back as false and not as an exception.
    EXPECT_FALSE(Traits::FromText("not json", fromText));
}

TEST_F(TargetGroupTest, CloneReferencesItsOwnMembers) {
    GameObject* root = runtime->CreateObject("Pack");
    auto* g = root->AddComponent<TargetGroup>();
    // The member is a child of the group's own object, so cloning the root copies both together.
    GameObject* child = runtime->CreateObject("Car", root);
    g->AddMember(child, 1, 2);
    GameObject* clone = runtime->Instantiate(*root);
    auto* cg = clone->GetComponent<TargetGroup>();
    ASSERT_NE(cg, nullptr);
    ASSERT_EQ(cg->targets.size(), 1u);
    // The copied reference has to point at the clone's own child. If it still named the original
    // Car, the clone would track the wrong object.
    EXPECT_EQ(cg->targets[0].target.Get(), clone->FindChild("Car"));
    EXPECT_FLOAT_EQ(cg->targets[0].radius, 2);
}

}  // namespace
