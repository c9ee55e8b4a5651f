/*
 * Checks the merge board in the real game scene: how rows are laid out or rebuilt, what a cell
 * holds, which cells light up during a drag, and when a move is saved. The tests built on
 * BoardTest write a save first and then load, because the scene reads its units from that save. In
 * it -3 is an empty cell, -1 a box, and zero or more the level of a unit. Cells are numbered five
 * to a row.
 */
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "engine/camera/camera.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "game/board/grid_zone.h"
#include "game/board/merge_grid.h"
#include "game/board/open_item.h"

namespace game {
namespace {

using testing_support::BoardTest;
using testing_support::GameTest;

// With no cells laid out, the grid reports full and the draw answers -1, so nothing that asks for
// a free cell is given an index that does not exist.
TEST_F(GameTest, ABoardNotYetLaidOutIsFull) {
    EXPECT_TRUE(Managers::Grid()->IsFull());
    EXPECT_EQ(UnitManager::DrawEmptyCell(), -1);
}

TEST_F(BoardTest, TheSameRowCountKeepsTheBoardAndAnotherRebuildsItEmpty) {
    Save(Cells({0, -1, -3, -3, -3, -3, -3, 2}), 7);
    Load();
    Grid().SpawnRVItem();
    // A Ref goes empty once its object is destroyed, so it can tell a kept cell from a rebuilt one
    // at the end of the test.
    const engine::Ref<MergeGrid> first(Grid().Cell(0));
    Grid().StartStage(2);
    EXPECT_EQ(Grid().Cell(0), first.Get());
    EXPECT_EQ(LevelAt(0), 0);
    // GetItem also takes the box out of the cell, so this check can be made only once per box.
    EXPECT_NE(Grid().Cell(1)->GetItem(), nullptr);

    // Stage level 8: three rows of new, empty cells.
    Flow().Level = 8;
    Grid().StartStage(Flow().GetGridSize());
    Step();
    ASSERT_EQ(Grid().CellCount(), 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(Grid().IsEmptyGrid(i)) << i;
        EXPECT_EQ(Grid().Cell(i)->GridIndex, i);
    }
    // Index 7 is row 1, column 2 (1 * 5 + 2). Column 2 is the middle at x = 0, and each further
    // row adds 1 to z, so cell 12 in row 2 lies at z = 0.
    EXPECT_EQ(Grid().Cell(7)->GetTransform().Position(), glm::vec3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(Grid().Cell(12)->GetTransform().Position(), glm::vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(first);
}

TEST_F(BoardTest, SelectFloorsLightOnlyOtherUnitsOfTheSameLevel) {
    // Cell 2 reserved without content, 3 a box, 4 another level.
    Save(Cells({1, 1, -3, -1, 2, 1}));
    Load();
    // Marks the cell as taken without putting a unit there, so the lighting code must cope with a
    // full cell whose unit is missing.
    Grid().FillGrid(2);
    Unit* dragged = Grid().GetUnit(0);
    Grid().SelectFloorOn(dragged);
    // Units of level 1 stand in cells 0, 1 and 5; cell 0 is the dragged one and stays dark.
    const bool lit[] = {false, true, false, false, false, true};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Grid().Cell(i)->SelectFloorShown(), lit[i]) << i;
    Grid().SelectFloorOff();
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Grid().Cell(i)->SelectFloorShown()) << i;
}

TEST_F(BoardTest, ABoxIsTakenOutOfItsCellOnce) {
    Save(Cells({-1}));
    Load();
    MergeGrid& cell = *Grid().Cell(0);
    EXPECT_NE(cell.GetItem(), nullptr);
    EXPECT_EQ(cell.GetItem(), nullptr);
}

// The move changes the values in memory at once, but the stored string keeps the old board until
// something saves it, here the spawn of a new unit.
TEST_F(BoardTest, AMoveReachesTheStoreOnlyWithTheNextBoardSave) {
    Save(Cells({3}));
    Load();
    Grid().MoveUnit(6, Grid().GetUnit(0));
    EXPECT_EQ(LevelAt(6), 3);
    EXPECT_EQ(Stored(0), DataManager::kEmpty);
    EXPECT_EQ(Stored(6), 3);
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::UnitData), Cells({3}));
    Roster().RandomSpawnUnit(-1);
    // Compared with the formatted memory and not a fixed string, because the spawned unit lands in
    // a random cell.
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::UnitData), DataManager::FormatUnitData(Data().UnitData));
    EXPECT_EQ(Stored(6), 3);
}

// The plate is as tall as the rows in use, up to five, and its centre is at (rows - 5) / 2. For 3
// rows that is -1, so the near edge stays at -1 - 1.5 = -2.5 for each row count.
TEST_F(BoardTest, TheDarkPlateCoversTheRowsInUse) {
    Save(Cells({}));
    Load();
    GridZone* zone = Flow().GetGridZone();
    ASSERT_NE(zone, nullptr);
    engine::Transform& plate = *zone->GetTransform().GetChild(0);
    const struct {
        int rows;
        float scaleY;
        float y;
    } cases[] = {{2, 2, -1.5f}, {3, 3, -1.0f}, {4, 4, -0.5f}, {5, 5, 0.0f}, {6, 5, 0.0f}};
    for (const auto& c : cases) {
        zone->SetBlackFloor(c.rows);
        EXPECT_EQ(plate.LocalScale(), glm::vec3(5.0f, c.scaleY, 1.0f)) << c.rows;
        EXPECT_FLOAT_EQ(plate.LocalPosition().y, c.y) << c.rows;
    }
}

TEST_F(BoardTest, ThePlateLiesClearOfTheLaneFloorInTheDepthBuffer) {
    // Level 36: five rows, the plate's far edge farthest from the camera.
    Save(Cells({}), 36);
    Load();
    const engine::GameObject* floor = world.Find("Floor");
    ASSERT_NE(floor, nullptr);
    const auto* laneFloor = floor->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(laneFloor, nullptr);
    const float top = floor->GetTransform().TransformPoint(laneFloor->GetMesh()->BoundsMax()).y;
    const float plate = Flow().GetGridZone()->GetTransform().Position().y;
    // Steps of a 24-bit depth buffer between the two, seen from the merge
    // camera at the board's far corner: in one step they would fight.
    const engine::Camera& camera = *engine::Camera::Main();
    const glm::mat4 viewProjection = camera.ProjectionMatrix(9.0f / 16.0f) * camera.ViewMatrix();
    const auto depth = [&](float y) {
        // The corner is 2.5 from the centre both ways, half of five cells. Both heights use the
        // same x and z, so only y separates the two depths.
        const glm::vec4 clip = viewProjection * glm::vec4(2.5f, y, 2.5f, 1.0f);
        return (clip.z / clip.w * 0.5f + 0.5f) * static_cast<float>(1 << 24);
    };
    // Larger depth is farther away, so the difference also has to have the right sign: the floor
    // must lie behind the plate.
    EXPECT_GT(depth(top) - depth(plate), 16.0f) << "floor top " << top << ", plate " << plate;
}

// Stage level 36 gives five rows of five, and the zone has to pick the sprite that matches that
// cell count.
TEST_F(BoardTest, AFiveRowBoardShowsTheTwentyFiveCellPlate) {
    Save(Cells({}), 36);
    Load();
    EXPECT_EQ(Grid().CellCount(), 25);
    const engine::SpriteRenderer* plate = Flow().GetGridZone()->MySpriteRnderer();
    ASSERT_NE(plate->GetSprite(), nullptr);
    EXPECT_EQ(plate->GetSprite()->Name(), "Grid25");
}

}  // namespace
}  // namespace game
