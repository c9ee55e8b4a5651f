/*
 * Keeps the cells in one row-by-row vector and turns board indices into calls on MergeGrid. Access
 * by index goes through Cell, whose null result makes a bad index harmless. StartStage has to lay
 * out the cells before anything can be placed. MoveUnit also updates the board data, while
 * SetUnit, ClearGrid and FillGrid touch the cell alone, so their callers look after the data.
 */
#include "game/board/grid_manager.h"

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "game/board/rewarded_item.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/data/data_manager.h"
#include "game/units/unit.h"

namespace game {

// Integer division picks the row: index 13 is column 3 of row 2 and stands at (1, 0, 0).
glm::vec3 GridManager::CellPosition(int index) {
    return {static_cast<float>(index % BoardWidth - 2), 0.0f, static_cast<float>(index / BoardWidth - 2)};
}

// Also null for a slot whose cell could not be created or has since been destroyed.
MergeGrid* GridManager::Cell(int index) const {
    if (index < 0 || index >= CellCount()) return nullptr;
    return _grids[static_cast<std::size_t>(index)].Get();
}

void GridManager::StartStage(int rows) {
    if (CellCount() == rows * BoardWidth) return;
    for (const auto& ref : _grids) {
        if (MergeGrid* cell = ref.Get()) {
            // The cell only refers to its box or rewarded item, so these are released before the
            // cell itself goes.
            cell->Clear();
            Managers::Resource().Destroy(&cell->GetGameObject());
        }
    }
    _grids.assign(static_cast<std::size_t>(rows * BoardWidth), nullptr);
    for (int index = 0; index < rows * BoardWidth; ++index) {
        engine::GameObject* go = Managers::Resource().Instantiate("Grid", CellPosition(index), 0.0f);
        MergeGrid* cell = go != nullptr ? go->GetComponent<MergeGrid>() : nullptr;
        if (cell == nullptr) continue;
        cell->Setting();
        // Set before any content arrives, because SetUnit and SetItem copy this index into what
        // they place.
        cell->GridIndex = index;
        _grids[static_cast<std::size_t>(index)] = cell;
    }
}

void GridManager::SetUnit(int index, Unit* unit) {
    if (MergeGrid* cell = Cell(index)) cell->SetUnit(unit);
}

void GridManager::SetItem(int index, OpenItem* item) {
    if (MergeGrid* cell = Cell(index)) cell->SetItem(item);
}

Unit* GridManager::GetUnit(int index) const {
    const MergeGrid* cell = Cell(index);
    return cell != nullptr ? cell->GetUnit() : nullptr;
}

void GridManager::ClearGrid(int index) {
    if (MergeGrid* cell = Cell(index)) cell->Clear();
}

void GridManager::FillGrid(int index) {
    if (MergeGrid* cell = Cell(index)) cell->IsEmpty = false;
}

void GridManager::OnLevelText(int index) {
    if (MergeGrid* cell = Cell(index)) cell->OnOffLevelText(true);
}

// The old cell is cleared before SetUnit overwrites unit->GridIndex. Moving from 3 to 7 empties
// entry 3 and cell 3, then fills cell 7 and entry 7; the other order would clear the new cell.
void GridManager::MoveUnit(int end, Unit* unit) {
    if (unit == nullptr || Cell(end) == nullptr) return;
    DataManager& data = Managers::Data();
    data.SetUnitData(unit->GridIndex, DataManager::kEmpty);
    ClearGrid(unit->GridIndex);
    SetUnit(end, unit);
    data.SetUnitData(end, unit->Level);
}

bool GridManager::IsEmptyGrid(int index) const {
    const MergeGrid* cell = Cell(index);
    return cell != nullptr && cell->IsEmpty;
}

bool GridManager::IsFull() const {
    for (int i = 0; i < CellCount(); ++i) {
        if (IsEmptyGrid(i)) return false;
    }
    return true;
}

void GridManager::AllOffLevelText() {
    for (const auto& cell : _grids) {
        if (cell) cell->OnOffLevelText(false);
    }
}

void GridManager::Clear() {
    for (const auto& cell : _grids) {
        if (cell) cell->Clear();
    }
}

void GridManager::SelectFloorOn(const Unit* unit) {
    if (unit == nullptr) return;
    for (const auto& ref : _grids) {
        MergeGrid* cell = ref.Get();
        // Reserved cells hold no unit and are passed over, as is the dragged unit's own cell,
        // which still refers to it.
        if (cell == nullptr || cell->IsEmpty) continue;
        const Unit* other = cell->GetUnit();
        if (other != nullptr && other != unit && other->Level == unit->Level) cell->OnOffSelectFloor(true);
    }
}

void GridManager::SelectFloorOff() {
    for (const auto& cell : _grids) {
        if (cell) cell->OnOffSelectFloor(false);
    }
}

void GridManager::SpawnRVItem() {
    if (IsFull()) return;
    int index = 0;
    do {
        // The upper bound is excluded, so 25 cells draw 0 to 24. The IsFull check above guarantees
        // a free cell; without it this loop would not end on a full board.
        index = engine::Random::Range(0, CellCount());
    } while (!IsEmptyGrid(index));
    engine::GameObject* go = Managers::Resource().Instantiate("RewardedBox", &GetTransform());
    RewardedItem* item = go != nullptr ? go->GetComponent<RewardedItem>() : nullptr;
    if (item == nullptr) return;
    item->OnCountDown();
    Cell(index)->SetItem(item);
}

}  // namespace game
