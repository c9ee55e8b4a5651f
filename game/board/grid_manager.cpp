#include "game/board/grid_manager.h"

namespace game {

MergeGrid* GridManager::Cell(int index) const {
    if (index < 0 || index >= CellCount()) return nullptr;
    return _grids[static_cast<std::size_t>(index)].Get();
}

bool GridManager::IsFull() const {
    for (int i = 0; i < CellCount(); ++i) {
        if (IsEmptyGrid(i)) return false;
    }
    return true;
}

bool GridManager::IsEmptyGrid(int index) const {
    const MergeGrid* cell = Cell(index);
    return cell != nullptr && cell->IsEmpty;
}

void GridManager::FillGrid(int index) {
    if (MergeGrid* cell = Cell(index)) cell->IsEmpty = false;
}

}  // namespace game
