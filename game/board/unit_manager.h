#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "game/core/define.h"

namespace game {

class Unit;

// Creates, merges, sells and releases the player's units. The stored board
// data is the army: the board is refilled from it at every merge phase.
// One instance, on the hub's host object.
class UnitManager : public engine::Component {
public:
    // True while a merge animation runs; the run may not start meanwhile.
    bool IsMerge() const { return MergeCount() > 0; }
    // A merge whose animation died with one of its units no longer counts.
    int MergeCount() const;

    // A free board cell drawn uniformly over the current board, or -1 when
    // the board has none.
    static int DrawEmptyCell();

    // Fills the board from the stored board data (no sound, effect or save).
    void SpawnUnitandItems();
    // A unit of `level` in a cell; unless `isSetting`, with its sound,
    // effect and a save of the board.
    Unit* SpawnUnit(int gridIndex, int level, bool isSetting);
    void SpawnItem(int index, Define::ItemType type);
    // level < 0 buys a unit at the spawn level; level >= 0 gives one. Does
    // nothing on a full board or, for a purchase, without the coins.
    void RandomSpawnUnit(int level);
    // Gives a box on a random free cell, stored at once.
    void RandomSpawnItem(Define::ItemType type);
    // Merges `unit2` (dragged) into `unit1` (target); both cells are already
    // cleared and the target cell reserved.
    void MergeUnit(Unit* unit1, Unit* unit2);
    // Leaving the merge phase ends every merge still bumping: nothing of it is
    // created or stored, so the board comes back as it was saved before it.
    // Its two units go with the rest of the board.
    void CancelMerges();
    // A caged ally freed on the run joins the running army at `position`; it
    // never gets a cell, so it is gone after the stage.
    Unit* SpawnCageUnit(const glm::vec3& position, int level);
    void ReturnUnit(Unit* unit);
    void SellUnit(Unit* unit);

    // Army strength over the board's units, grouped by column.
    std::uint64_t GetUnitBestDamage() const;
    // The largest column sum of total damage, not the board's total.
    std::uint64_t GetUnitTotalDamage() const;
    std::uint64_t GetOneKillCut() const;

private:
    struct RunningMerge {
        int id = 0;
        engine::Sequence bump;
    };

    Unit* MakeUnit(int level);
    void EndMerge(int id);

    int _lastMergeId = 0;
    std::vector<RunningMerge> _merges;
};

}  // namespace game
