#pragma once

#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace game {

class Unit;
class OpenItem;
class RewardedItem;

// One board cell. A cell may be taken without content (reserved for a merge
// or a box about to land), which is why emptiness is its own flag. It never
// owns its unit: clearing forgets the unit, the roster releases it.
class MergeGrid : public engine::Component {
public:
    bool IsEmpty = true;
    int GridIndex = 0;

    // Finds the level label (first child) and the select floor (second).
    void Setting();

    void SetUnit(Unit* unit);
    Unit* GetUnit() const;
    void SetItem(OpenItem* item);
    void SetItem(RewardedItem* item);
    // Takes the box out of the cell: a second call returns nothing.
    OpenItem* GetItem();
    RewardedItem* GetRVItem() const;
    // The box the cell holds, left in it.
    const OpenItem* Item() const;

    // Forgets the unit, releases a box or rewarded item, frees the cell.
    void Clear();

    void OnOffLevelText(bool isOn);
    void OnOffSelectFloor(bool isOn);
    bool LevelTextShown() const;
    bool SelectFloorShown() const;
    const engine::TextMesh* LevelText() const { return _levelText.Get(); }

private:
    engine::Ref<engine::TextMesh> _levelText;
    engine::Ref<Unit> _myUnit;
    engine::Ref<OpenItem> _myItem;
    engine::Ref<RewardedItem> _myRVItem;
    engine::Ref<engine::GameObject> _selectFloor;
};

}  // namespace game
