#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/board/merge_grid.h"

namespace game {

class Unit;
class OpenItem;
class RewardedItem;

// The board's cells, by board cell index; the only way to reach them. Cell i
// stands at world (i mod 5 - 2, 0, i div 5 - 2). An index outside the board
// reads as no cell and changes nothing.
class GridManager : public engine::Component {
public:
    static constexpr int BoardWidth = 5;
    // Physics layer of the cells and the sell bin, and its ray mask.
    static constexpr int kCellLayer = 6;
    static constexpr int kGridMask = 1 << kCellLayer;

    static glm::vec3 CellPosition(int index);

    // Lays the board out with `rows` rows; the same row count keeps
    // everything where it is, another one discards the old cells.
    void StartStage(int rows);

    void SetUnit(int index, Unit* unit);
    void SetItem(int index, OpenItem* item);
    Unit* GetUnit(int index) const;
    void ClearGrid(int index);
    // Takes the cell without putting anything in it.
    void FillGrid(int index);
    void OnLevelText(int index);
    // Moves a unit to cell `end`; the board data changes in memory only.
    void MoveUnit(int end, Unit* unit);

    // False for an index outside the board.
    bool IsEmptyGrid(int index) const;
    // True when no cell is free, also before the board is first laid out.
    bool IsFull() const;
    void AllOffLevelText();
    // Empties every cell; the cells stay.
    void Clear();

    // Lights the cells whose units the dragged `unit` can merge with.
    void SelectFloorOn(const Unit* unit);
    void SelectFloorOff();

    // A rewarded box on a random free cell, counting down.
    void SpawnRVItem();

    int CellCount() const { return static_cast<int>(_grids.size()); }
    MergeGrid* Cell(int index) const;

private:
    friend struct GridManagerProbe;  // tests lay out cells before the board can

    std::vector<engine::Ref<MergeGrid>> _grids;
};

}  // namespace game
