// Routes: which points a stop route hands out, by stop number and start point.

#include "game/cars/CarPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RuntimeFixture.h"

namespace {

using game::CarPath;

// Builds small routes from named children and checks which points CarPath hands out for a stop
// number and a start name. Route makes the path and Names turns the returned points into text that
// is easy to compare. The lists depend on the order of the children.
class CarPathTest : public testsupport::RuntimeFixture {
  protected:
    // A route whose children, in order, are named `names`; the list is taken from the children.
    CarPath* Route(const std::vector<std::string>& names) {
        engine::GameObject* go = runtime->CreateObject("Route");
        // Kept inactive while it is built, so the CarPath wakes with all its children in place.
        go->SetActive(false);
        for (size_t i = 0; i < names.size(); ++i) {
            engine::GameObject* p = runtime->CreateObject(names[i], go);
            // The z value is the child's index, so a position tells which point it came from.
            p->transform().SetLocalPosition({0, 0, static_cast<float>(i)});
        }
        auto* path = go->AddComponent<CarPath>();
        go->SetActive(true);
        return path;
    }
    static std::vector<std::string> Names(const std::vector<engine::GameObject*>& points) {
        std::vector<std::string> out;
        for (const engine::GameObject* p : points)
            out.push_back(p->Name());
        return out;
    }
};

TEST_F(CarPathTest, PathListRunsToTheStopAndAfterTheStartPoint) {
    const CarPath* path = Route({"A", "Path1", "Path2", "Path3"});
    struct Case {
        int stop;
        std::string start;
        std::vector<std::string> want;
    };
    // The stop is included and the start is left out: stop 2 from Path1 gives only Path2, and stop
    // 1 from Path1 gives nothing. A stop number past the last point runs to the end, and an
    // unknown start name counts as no start.
    const Case cases[] = {
        {2, "", {"A", "Path1", "Path2"}},          {2, "Path1", {"Path2"}},
        {7, "", {"A", "Path1", "Path2", "Path3"}}, {3, "A", {"Path1", "Path2", "Path3"}},
        {2, "Nowhere", {"A", "Path1", "Path2"}},   {1, "Path1", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(path->GetPathList(c.stop, c.start)), c.want)
            << "stop " << c.stop << " from " << c.start;
}

TEST_F(CarPathTest, StopStartAndEndPoints) {
    CarPath* path = Route({"A", "Path1", "Path2"});
    EXPECT_EQ(path->GetStopPoint(2)->Name(), "Path2");
    EXPECT_EQ(path->GetStopPoint(5), nullptr);
    EXPECT_EQ(path->GetStartPoint()->Name(), "A");
    EXPECT_EQ(path->GetEndPointPos(), engine::Vec3(0, 0, 2));

    // A destroyed point is skipped, never handed out.
    runtime->DestroyImmediate(path->GetStopPoint(2));
    // Stop 9 asks for the whole route, so the destroyed Path2 would show up here if it were still
    // handed out. The end point moves back to Path1, at z = 1.
    EXPECT_EQ(Names(path->GetPathList(9, "")), (std::vector<std::string>{"A", "Path1"}));
    EXPECT_EQ(path->GetEndPointPos(), engine::Vec3(0, 0, 1));
    EXPECT_EQ(Route({})->GetStartPoint(), nullptr);
}

}  // namespace
