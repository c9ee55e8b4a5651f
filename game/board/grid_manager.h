#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/board/merge_grid.h"

namespace game {

// The board's cells, by board cell index; the only way to reach them.
class GridManager : public engine::Component {
public:
    // True when no cell is free, also before the board is first laid out.
    bool IsFull() const;
    // False for an index outside the board.
    bool IsEmptyGrid(int index) const;
    // Takes the cell without putting anything in it.
    void FillGrid(int index);

    static constexpr int BoardWidth = 5;

    int CellCount() const { return static_cast<int>(_grids.size()); }

private:
    friend struct GridManagerProbe;  // tests lay out cells before the board can

    MergeGrid* Cell(int index) const;

    std::vector<engine::Ref<MergeGrid>> _grids;
};

}  // namespace game
