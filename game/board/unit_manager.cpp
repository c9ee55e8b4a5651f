/*
 * Puts units and boxes on the board and keeps three records in step: the grid cells, the
 * UnitController's list and the stored board data. SpawnUnit is the common path for refills,
 * purchases, gifts and merge results, and it writes the stored value itself. A merge is spread
 * over time: MergeUnit starts the bump, its completion stores and spawns the result, and _merges
 * tracks it until EndMerge or CancelMerges. ReturnUnit only releases the unit, so its callers must
 * settle the cell and the stored value. The damage queries at the end read the units on the grid.
 */
#include "game/board/unit_manager.h"

#include <algorithm>
#include <array>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/board/grid_manager.h"
#include "game/board/merge_grid.h"
#include "game/board/open_item.h"
#include "game/core/sound.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/data/data_manager.h"
#include "game/core/game_flow.h"
#include "game/units/coin.h"
#include "game/units/particle_manager.h"
#include "game/units/unit.h"
#include "game/units/unit_controller.h"
#include "game/units/unit_stats.h"

namespace game {
namespace {

void PlayEffect(Define::EffectType type, const glm::vec3& position) {
    if (ParticleManager* effects = Managers::Particle()) effects->SpawnEffect(type, position);
}

// Rows in play times the board width, with two rows assumed when there is no flow. Callers cap it
// with CellCount before indexing the grid.
int BoardCells() {
    const GameFlow* flow = Managers::Flow();
    return (flow != nullptr ? flow->GetGridSize() : 2) * GridManager::BoardWidth;
}

// Every unit standing on the board, with its column.
template <class Visit>
void ForEachBoardUnit(Visit visit) {
    const GridManager* grid = Managers::Grid();
    if (grid == nullptr) return;
    const int cells = std::min(BoardCells(), grid->CellCount());
    for (int i = 0; i < cells; ++i) {
        // Cells are numbered row by row: with a width of 5, cell 7 lies in column 2.
        if (const Unit* unit = grid->GetUnit(i)) visit(*unit, i % GridManager::BoardWidth);
    }
}

}  // namespace

int UnitManager::DrawEmptyCell() {
    GridManager* grid = Managers::Grid();
    if (grid == nullptr) return -1;
    const int cells = std::min(BoardCells(), grid->CellCount());
    // Redrawing only ends if a free cell exists within the board in use.
    bool anyFree = false;
    for (int i = 0; i < cells && !anyFree; ++i) anyFree = grid->IsEmptyGrid(i);
    if (!anyFree) return -1;
    int cell = 0;
    // Drawing again on an occupied cell gives each free cell the same chance; the scan above
    // guarantees that the loop can end.
    do {
        cell = engine::Random::Range(0, cells);
    } while (!grid->IsEmptyGrid(cell));
    return cell;
}

// Values from 0 up are unit levels, while boxes have codes of their own; other values leave the
// cell alone. Nothing is saved, since the values come from the store.
void UnitManager::SpawnUnitandItems() {
    const auto& data = Managers::Data().GetUnitData();
    for (int index = 0; index < DataManager::kCells; ++index) {
        const int value = data[static_cast<std::size_t>(index)];
        if (value >= 0) {
            SpawnUnit(index, value, true);
        } else if (value == DataManager::kPurpleBox) {
            SpawnItem(index, Define::ItemType::Purple);
        } else if (value == DataManager::kNormalBox) {
            SpawnItem(index, Define::ItemType::Normal);
        }
    }
}

// Makes a unit that has its level and stats but no cell and no place in the controller's list; the
// caller adds those.
Unit* UnitManager::MakeUnit(int level) {
    engine::GameObject* go = Managers::Resource().Instantiate("Unit", &GetTransform());
    Unit* unit = go != nullptr ? go->GetComponent<Unit>() : nullptr;
    if (unit == nullptr) return nullptr;
    unit->Level = level;
    unit->StatInit();
    return unit;
}

// The cell is checked before anything is made or written, so null from that check means that no
// data changed. With `isSetting` the value is still written to the data, but not saved.
Unit* UnitManager::SpawnUnit(int gridIndex, int level, bool isSetting) {
    GridManager* grid = Managers::Grid();
    // A stored value for a cell beyond the board in use stays stored.
    if (grid == nullptr || grid->Cell(gridIndex) == nullptr) return nullptr;
    Haptic::Medium();
    Unit* unit = MakeUnit(level);
    if (unit == nullptr) return nullptr;
    grid->SetUnit(gridIndex, unit);
    if (UnitController* controller = Managers::UnitCon()) controller->AddUnitList(unit);
    DataManager& data = Managers::Data();
    data.SetUnitData(gridIndex, level);
    // Starts at zero scale and pops up to full size in 0.5 s.
    engine::Transform& transform = unit->GetTransform();
    transform.SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(transform, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    if (!isSetting) {
        Managers::Sound().Play("Spawn", 0.5f);
        PlayEffect(Define::EffectType::UnitSpawn, transform.Position());
        data.SaveUnitData();
    }
    return unit;
}

// Leaves the stored data alone: a refill already has the value there, and RandomSpawnItem writes
// it beforehand.
void UnitManager::SpawnItem(int index, Define::ItemType type) {
    GridManager* grid = Managers::Grid();
    if (grid == nullptr || grid->Cell(index) == nullptr) return;
    engine::GameObject* go = Managers::Resource().Instantiate("OpenItem", nullptr);
    OpenItem* box = go != nullptr ? go->GetComponent<OpenItem>() : nullptr;
    if (box == nullptr) return;
    box->SetItemData(type);
    grid->SetItem(index, box);
}

void UnitManager::RandomSpawnUnit(int level) {
    GridManager* grid = Managers::Grid();
    GameFlow* flow = Managers::Flow();
    if (grid == nullptr || flow == nullptr || grid->IsFull()) return;
    DataManager& data = Managers::Data();
    const int price = Define::GetSpawnPrice(flow->SpawnUnitLevel());
    // Only a purchase needs coins; a gift with level 0 or more skips the check.
    if (level < 0 && data.GetCoin() < price) return;
    const int cell = DrawEmptyCell();
    if (cell < 0) return;
    if (level >= 0) {
        SpawnUnit(cell, level, false);
        return;
    }
    // Coins go only once a free cell is known. The count comes last because purchases are what
    // raise the spawn level: counted earlier, the unit could be a level above the price paid.
    data.UseCoin(price);
    SpawnUnit(cell, flow->SpawnUnitLevel(), false);
    flow->AddSpawnCount();
}

void UnitManager::RandomSpawnItem(Define::ItemType type) {
    GridManager* grid = Managers::Grid();
    if (grid == nullptr || grid->IsFull()) return;
    const int cell = DrawEmptyCell();
    if (cell < 0) return;
    DataManager& data = Managers::Data();
    data.SetUnitData(cell, type == Define::ItemType::Purple ? DataManager::kPurpleBox : DataManager::kNormalBox);
    data.SaveUnitData();
    SpawnItem(cell, type);
}

// The caller must pass two units of equal level, as only the target's level is read: a target at
// level 3 gives a level 4 unit. Until the bump ends, both old units stay and the stored data is
// unchanged.
void UnitManager::MergeUnit(Unit* unit1, Unit* unit2) {
    if (unit1 == nullptr || unit2 == nullptr) return;
    Managers::Sound().Play("Merge", 1.0f);
    Haptic::Medium();
    const glm::vec3 p = unit1->GetTransform().Position();
    PlayEffect(Define::EffectType::FirstMergeEffect, p);
    const int newLevel = unit1->Level + 1;
    unit2->GetTransform().SetPosition(p);

    // Either unit may be released during the animation, so the completion holds Refs, and the
    // dragged unit's cell is copied now.
    engine::Ref<Unit> target(unit1);
    engine::Ref<Unit> dragged(unit2);
    const int draggedCell = unit2->GridIndex;
    // Two yoyo loops go out and back in 0.4 s. With the target at x = 2 the units reach 1.5 and
    // 2.5, then meet at 2 again.
    auto bump = [](Unit& unit, float x) {
        return engine::Tweens::MoveX(unit.GetTransform(), x, 0.2f)
            .SetEase(engine::Ease::OutSine)
            .SetLoops(2, engine::LoopType::Yoyo);
    };
    // Merges whose animation died with a unit are forgotten here.
    std::erase_if(_merges, [](const RunningMerge& merge) { return !merge.bump.IsActive(); });
    const int id = ++_lastMergeId;
    engine::Sequence merge = engine::Tweens::NewSequence();
    merge.Append(bump(*unit1, p.x - 0.5f));
    // Both bumps run side by side for the same time, so a completion on one of them serves for the
    // pair.
    merge.Join(bump(*unit2, p.x + 0.5f).OnComplete([this, id, target, dragged, draggedCell, newLevel] {
        DataManager& data = Managers::Data();
        data.SetHighLevel(newLevel + 1);
        GridManager* grid = Managers::Grid();
        // A unit or box that arrived in the dragged unit's old cell meanwhile
        // keeps its value; a video cell there is never saved, so it does not.
        const MergeGrid* oldCell = grid != nullptr ? grid->Cell(draggedCell) : nullptr;
        if (oldCell != nullptr && oldCell->GetUnit() == nullptr && oldCell->Item() == nullptr) {
            data.SetUnitData(draggedCell, DataManager::kEmpty);
        }
        // Runs after the old cell was emptied, so SpawnUnit's save covers both cells at once. It
        // also needs the target's GridIndex, so the target is released only afterwards.
        if (Unit* unit = target.Get()) SpawnUnit(unit->GridIndex, newLevel, false);
        ReturnUnit(target.Get());
        ReturnUnit(dragged.Get());
        EndMerge(id);
    }));
    _merges.push_back({id, merge});
}

void UnitManager::EndMerge(int id) {
    std::erase_if(_merges, [id](const RunningMerge& merge) { return merge.id == id; });
}

// Dead entries are skipped here and removed by the next MergeUnit, so the size of _merges can
// exceed this count.
int UnitManager::MergeCount() const {
    return static_cast<int>(std::ranges::count_if(_merges, [](const RunningMerge& merge) { return merge.bump.IsActive(); }));
}

void UnitManager::CancelMerges() {
    // Killed, not completed: a pooled unit must not carry a stale bump into
    // its next use, and the completion would place a unit on a cleared board.
    std::vector<RunningMerge> merges = std::move(_merges);
    _merges.clear();
    for (RunningMerge& merge : merges) merge.bump.Kill();
}

// Writes neither grid nor stored data. The unit appears at full size, without SpawnUnit's pop, and
// is switched to MoveMode before it joins the controller's list.
Unit* UnitManager::SpawnCageUnit(const glm::vec3& position, int level) {
    Haptic::Medium();
    Unit* unit = MakeUnit(level);
    if (unit == nullptr) return nullptr;
    PlayEffect(Define::EffectType::UnitSpawn, position);
    unit->GetTransform().SetPosition(position);
    unit->GetTransform().SetLocalScale(glm::vec3(1.0f));
    unit->MoveMode();
    if (UnitController* controller = Managers::UnitCon()) controller->AddUnitList(unit);
    return unit;
}

void UnitManager::ReturnUnit(Unit* unit) {
    if (unit == nullptr) return;
    unit->Clear();
    if (UnitController* controller = Managers::UnitCon()) controller->RemoveUnitList(unit);
    Managers::Resource().Destroy(&unit->GetGameObject());
}

// Position, level and cell are read while the unit is still in use; ReturnUnit comes after the
// last of these reads. The saves follow at the end, when the cell is already empty in the data.
void UnitManager::SellUnit(Unit* unit) {
    if (unit == nullptr) return;
    Haptic::Medium();
    const glm::vec3 position = unit->GetTransform().Position();
    PlayEffect(Define::EffectType::GetReward, position);
    if (engine::GameObject* go = Managers::Resource().Instantiate("Coin", nullptr)) {
        if (Coin* coin = go->GetComponent<Coin>()) coin->Spawn(Define::GetSpawnPrice(unit->Level), position);
    }
    DataManager& data = Managers::Data();
    if (GridManager* grid = Managers::Grid()) grid->ClearGrid(unit->GridIndex);
    data.SetUnitData(unit->GridIndex, DataManager::kEmpty);
    ReturnUnit(unit);
    data.SaveCoinData();
    data.SaveUnitData();
}

// The strongest single unit by total damage, 0 on an empty board.
std::uint64_t UnitManager::GetUnitBestDamage() const {
    std::uint64_t best = 0;
    ForEachBoardUnit([&](const Unit& unit, int) { best = std::max(best, unit.GetTotalDamage()); });
    return best;
}

// Units of 10 and 20 in one column and 25 in another give 30. The sums saturate, so a huge army
// stays at the maximum instead of wrapping to a small number.
std::uint64_t UnitManager::GetUnitTotalDamage() const {
    std::array<std::uint64_t, GridManager::BoardWidth> columns{};
    ForEachBoardUnit([&](const Unit& unit, int column) {
        std::uint64_t& sum = columns[static_cast<std::size_t>(column)];
        sum = SaturatingAdd(sum, unit.GetTotalDamage());
    });
    return *std::max_element(columns.begin(), columns.end());
}

// Compares GetDamage, not the GetTotalDamage used by the two methods above.
std::uint64_t UnitManager::GetOneKillCut() const {
    std::uint64_t best = 0;
    ForEachBoardUnit([&](const Unit& unit, int) { best = std::max(best, unit.GetDamage()); });
    return best;
}

}  // namespace game
