/*
 * Holds what stands on a single cell and keeps the IsEmpty flag, the level label and the select
 * floor in step with it. Setting has to run first, or the label and floor calls have no effect.
 * The setters do not remove earlier content, so a cell is cleared before it is reused.
 */
#include "game/board/merge_grid.h"

#include <string>

#include "game/board/open_item.h"
#include "game/board/rewarded_item.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/units/particle_manager.h"
#include "game/units/unit.h"

namespace game {

// Relies on the child order that the Grid template builds: label first, select floor second.
void MergeGrid::Setting() {
    engine::Transform& transform = GetTransform();
    if (engine::Transform* label = transform.GetChild(0)) {
        _levelText = label->GetGameObject().GetComponent<engine::TextMesh>();
    }
    if (engine::Transform* floor = transform.GetChild(1)) _selectFloor = &floor->GetGameObject();
}

// Snaps the unit to the cell and gives it the cell's index, which later moves and drops rely on. A
// null unit leaves the cell unchanged.
void MergeGrid::SetUnit(Unit* unit) {
    if (unit == nullptr) return;
    _myUnit = unit;
    IsEmpty = false;
    unit->GridIndex = GridIndex;
    unit->GetTransform().SetPosition(GetTransform().Position());
    // Levels count from 0 but are shown from 1: level 0 reads "1".
    if (engine::TextMesh* label = _levelText.Get()) label->text = std::to_string(unit->Level + 1);
    OnOffLevelText(true);
}

void MergeGrid::SetItem(OpenItem* item) {
    if (item == nullptr) return;
    _myItem = item;
    IsEmpty = false;
    item->GridIndex = GridIndex;
    item->GetTransform().SetPosition(GetTransform().Position());
    if (ParticleManager* effects = Managers::Particle()) {
        effects->SpawnEffect(Define::EffectType::UnitSpawn, GetTransform().Position());
    }
}

void MergeGrid::SetItem(RewardedItem* item) {
    if (item == nullptr) return;
    _myRVItem = item;
    IsEmpty = false;
    item->GridIndex = GridIndex;
    item->GetTransform().SetPosition(GetTransform().Position());
}

Unit* MergeGrid::GetUnit() const { return _myUnit.Get(); }

RewardedItem* MergeGrid::GetRVItem() const { return _myRVItem.Get(); }

const OpenItem* MergeGrid::Item() const { return _myItem.Get(); }

// Leaves IsEmpty as it was, so the cell still counts as taken until Clear is called.
OpenItem* MergeGrid::GetItem() {
    OpenItem* item = _myItem.Get();
    _myItem.Reset();
    return item;
}

void MergeGrid::Clear() {
    OnOffLevelText(false);
    _myUnit.Reset();
    // A box already taken with GetItem is no longer referenced here and survives, which is how
    // Pick can clear the cell and then open the box.
    if (OpenItem* item = _myItem.Get()) item->Destroy();
    _myItem.Reset();
    if (RewardedItem* item = _myRVItem.Get()) Managers::Resource().Destroy(&item->GetGameObject());
    _myRVItem.Reset();
    IsEmpty = true;
}

void MergeGrid::OnOffLevelText(bool isOn) {
    if (engine::TextMesh* label = _levelText.Get()) label->GetGameObject().SetActive(isOn);
}

void MergeGrid::OnOffSelectFloor(bool isOn) {
    if (engine::GameObject* floor = _selectFloor.Get()) floor->SetActive(isOn);
}

bool MergeGrid::LevelTextShown() const {
    const engine::TextMesh* label = _levelText.Get();
    return label != nullptr && label->GetGameObject().ActiveSelf();
}

bool MergeGrid::SelectFloorShown() const {
    const engine::GameObject* floor = _selectFloor.Get();
    return floor != nullptr && floor->ActiveSelf();
}

}  // namespace game
