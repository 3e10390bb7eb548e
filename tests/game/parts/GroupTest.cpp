// The layout tools: a Group spreads each row's cells symmetrically around the row's centre (odd and even
// counts differ) and puts its rows one behind the other; a StandGroup fills a grid in child order.

#include "game/parts/Group.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/parts/Cell.h"
#include "game/parts/Line.h"
#include "game/parts/StandGroup.h"
#include "tests/support/RuntimeFixture.h"

namespace {

// Runs the layout code on objects built in an empty runtime. The first test calls the position
// formula directly; the other two give each child a recognisable starting position, call
// ApplyOffset once and compare local positions. A coordinate that keeps its starting value shows
// what the layout leaves alone, one that changes shows what it owns.
class GroupTest : public testsupport::RuntimeFixture {};

TEST_F(GroupTest, CellsSpreadFromTheCentreOutPositiveFirst) {
    struct Case {
        int count;
        std::vector<float> xs;  // in units of offsetX
    };
    // Index 0 sits at the centre for an odd count and half a step to the positive side for an even
    // one; later indices alternate sides while moving outwards. With count 4 and offset 2, index 3
    // gives -1.5 * 2 = -3.
    const Case cases[] = {{1, {0}},
                          {2, {0.5f, -0.5f}},
                          {3, {0, 1, -1}},
                          {4, {0.5f, -0.5f, 1.5f, -1.5f}},
                          {5, {0, 1, -1, 2, -2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_FLOAT_EQ(game::Group::CellX(i, c.count, 2.0f), 2.0f * c.xs[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(GroupTest, ApplyOffsetPlacesRowsAndTheirCellsAndLeavesOtherChildrenAlone) {
    auto* group = runtime->CreateObject("Group")->AddComponent<game::Group>();
    group->offsetX = 1.0f;
    group->offsetZ = 3.0f;
    // Created before the rows, so it is the group's first child: the first row must still land at
    // z 0, which shows that row numbers count lines and not child indices.
    engine::GameObject* loose = runtime->CreateObject("Loose", &group->gameObject());
    loose->transform().SetLocalPosition({7, 7, 7});
    std::vector<std::vector<engine::GameObject*>> rows;
    for (int r = 0; r < 2; ++r) {
        engine::GameObject* line = runtime->CreateObject("Line", &group->gameObject());
        line->AddComponent<game::Line>();
        line->transform().SetLocalPosition({5, 1, 9});
        rows.emplace_back();
        // Three cells in the first row and two in the second, so one call covers both the odd and
        // the even spread.
        for (int c = 0; c < 3 - r; ++c) {
            engine::GameObject* cell = runtime->CreateObject("Cell", line);
            cell->AddComponent<game::Cell>();
            cell->transform().SetLocalPosition({9, 2, 4});
            rows.back().push_back(cell);
        }
        runtime->CreateObject("Decor", line)->transform().SetLocalPosition({8, 8, 8});
    }
    group->ApplyOffset();

    EXPECT_EQ(loose->transform().LocalPosition(), engine::Vec3(7, 7, 7));
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        const engine::GameObject* line = rows[r].front()->Parent();
        // Only z is written on a row: 0 for the first, -3 for the second, while x 5 and y 1
        // survive. Cells are the reverse, with x written and y 2, z 4 kept.
        EXPECT_EQ(line->transform().LocalPosition(), engine::Vec3(5, 1, -3.0f * static_cast<float>(r)));
        EXPECT_EQ(line->FindChild("Decor")->transform().LocalPosition(), engine::Vec3(8, 8, 8));
    }
    EXPECT_EQ(rows[0][0]->transform().LocalPosition(), engine::Vec3(0, 2, 4));
    EXPECT_EQ(rows[0][2]->transform().LocalPosition(), engine::Vec3(-1, 2, 4));
    EXPECT_EQ(rows[1][0]->transform().LocalPosition(), engine::Vec3(0.5f, 2, 4));
    EXPECT_EQ(rows[1][1]->transform().LocalPosition(), engine::Vec3(-0.5f, 2, 4));
}

TEST_F(GroupTest, AStandGroupFillsItsColumnsInChildOrderAndStopsAtItsGrid) {
    auto* stands = runtime->CreateObject("Stands")->AddComponent<game::StandGroup>();
    stands->gridX = 2;
    stands->gridZ = 3;
    stands->offsetX = 2.0f;
    stands->offsetZ = 1.0f;
    std::vector<engine::GameObject*> children;
    // Seven children for 2 * 3 places, so exactly one is left over.
    for (int i = 0; i < 7; ++i) {
        children.push_back(runtime->CreateObject("Stand", &stands->gameObject()));
        children.back()->transform().SetLocalPosition({9, 9, 9});
    }
    stands->ApplyOffset();
    // Child i goes to column i / gridZ and place i % gridZ, with nothing centred. Child 5 is in
    // column 1, place 2: x = 1 * 2, z = -2 * 1. The starting y of 9 becomes 0 too.
    EXPECT_EQ(children[0]->transform().LocalPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(children[2]->transform().LocalPosition(), engine::Vec3(0, 0, -2));
    EXPECT_EQ(children[3]->transform().LocalPosition(), engine::Vec3(2, 0, 0));
    EXPECT_EQ(children[5]->transform().LocalPosition(), engine::Vec3(2, 0, -2));
    // Beyond gridX·gridZ: left where it was.
    EXPECT_EQ(children[6]->transform().LocalPosition(), engine::Vec3(9, 9, 9));
}

}  // namespace
