/*
 * Checks how a grid of slots turns a slot number into a cell, a local centre and a world position,
 * and how its size is read from scene data. The tests share a helper that puts a grid on a fresh
 * object of the fixture's runtime and sizes it before any slot is asked for. The last test builds
 * its grid from JSON text instead, so it registers the engine and game types first and then parses
 * and builds the object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/EngineRegistration.h"
#include "engine/data/SceneData.h"
#include "game/core/GameRegistration.h"
#include "game/parts/PlaceGrid.h"
#include "tests/support/RuntimeFixture.h"

namespace {

class PlaceGridTest : public testsupport::RuntimeFixture {
  protected:
    game::PlaceGrid* Grid(glm::ivec3 size) {
        auto* grid = runtime->CreateObject("Grid")->AddComponent<game::PlaceGrid>();
        grid->SetGridSize(size);
        return grid;
    }
};

// A (3, 2, 2) grid: 6 slots a floor, rows of gridSize.z = 2 slots along x, so the ground floor reaches z = 2.
TEST_F(PlaceGridTest, SlotsOfANonSquareGridFillRowsOfZAlongXThenTheNextFloor) {
    game::PlaceGrid* grid = Grid({3, 2, 2});
    EXPECT_EQ(grid->GetCellCount(), 12);
    struct Case {
        int index;
        glm::ivec3 cell;
    };
    const Case cases[] = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0, 0, 1}}, {3, {1, 0, 1}},
                          {5, {1, 0, 2}}, {6, {0, 1, 0}}, {7, {1, 1, 0}}, {11, {1, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(grid->GetPlaceWithIndex(c.index), c.cell);
        // The slot above is found by number alone, one floor of 6 slots further on. For slot 11
        // that is past the 12 cells of the grid, yet it must still give (1, 2, 2), so the lookup
        // does not clamp to the cell count.
        EXPECT_EQ(grid->GetPlaceWithIndex(grid->GetUpFloorIndex(c.index)), c.cell + glm::ivec3(0, 1, 0));
    }
}

TEST_F(PlaceGridTest, SlotCentresAddSizeAndGapPerStepAndFollowTheGridObject) {
    game::PlaceGrid* grid = Grid({3, 2, 2});
    const engine::Vec3 p0 = grid->GetLocalPosition(0);
    EXPECT_NEAR(p0.x, 0.1f, 1e-5f);
    EXPECT_NEAR(p0.y, 0.1f, 1e-5f);
    EXPECT_NEAR(p0.z, 0.2f, 1e-5f);
    // Slot 3 is cell (1, 0, 1); slot 7 is (1, 1, 0), and the floors have no gap (offsetSize.y = 0).
    const engine::Vec3 p3 = grid->GetLocalPosition(3);
    EXPECT_NEAR(p3.x, 0.33f, 1e-5f);
    EXPECT_NEAR(p3.z, 0.63f, 1e-5f);
    EXPECT_NEAR(grid->GetLocalPosition(7).y, 0.3f, 1e-5f);

    grid->transform().SetPosition({10, 1, -2});
    // Asked for after the move, so the position has to follow the object: z is -2 + 0.63 = -1.37.
    const engine::Vec3 w3 = grid->GetWorldPosition(3);
    EXPECT_NEAR(w3.x, 10.33f, 1e-5f);
    EXPECT_NEAR(w3.y, 1.1f, 1e-5f);
    EXPECT_NEAR(w3.z, -1.37f, 1e-5f);
}

TEST_F(PlaceGridTest, AGridWithoutSlotsPutsEverySlotAtTheFirstCell) {
    game::PlaceGrid* grid = Grid({0, 0, 0});
    EXPECT_EQ(grid->GetCellCount(), 0);
    // With a row length and floor size of zero the lookup has nothing to divide by and must still
    // return a cell.
    EXPECT_EQ(grid->GetPlaceWithIndex(5), glm::ivec3(0));
}

// The slot counts come from scene data as three whole numbers; anything else is refused and leaves the grid
// without slots rather than rounded into a different stack.
TEST_F(PlaceGridTest, TheSlotCountsAreReadFromSceneDataAsWholeNumbersOnly) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    struct Case {
        const char* value;
        glm::ivec3 size;
    };
    const Case cases[] = {{"[3, 2, 2]", {3, 2, 2}},
                          {"[4, 3.5, 4]", {0, 0, 0}},
                          {"[4, 3]", {0, 0, 0}},
                          {"[4, 3, 1e12]", {0, 0, 0}},
                          {"\"(4, 3, 4)\"", {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The value is pasted in as raw JSON, so the last case, which carries its own quotes,
        // becomes a string. Every text is valid JSON: parsing succeeds and the refusal shows only
        // in the built component.
        const std::string text =
            std::string(R"({"components": [{"type": "PlaceGrid", "fields": {"gridSize": )") + c.value +
            "}}]}";
        const auto doc = engine::SceneData::Parse(text, "grid");
        ASSERT_TRUE(doc.has_value());
        auto root = engine::SceneData::BuildDetached(
            *runtime, *doc, "grid", [](const std::string&) { return nullptr; }, "Grid");
        // A refused field does not stop the object from being built.
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetComponent<game::PlaceGrid>()->gridSize, c.size);
    }
}

}  // namespace
