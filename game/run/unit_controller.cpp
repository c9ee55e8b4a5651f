/*
 * Keeps the army's units in joining order, each at most once, through references that can go
 * empty.
 */
#include "game/run/unit_controller.h"

#include <algorithm>

#include "game/run/unit.h"

namespace game {

void UnitController::AddUnitList(Unit* unit) {
    if (unit == nullptr) return;
    if (std::find(_activeUnits.begin(), _activeUnits.end(), unit) != _activeUnits.end()) return;
    _activeUnits.emplace_back(unit);
}

void UnitController::RemoveUnitList(Unit* unit) {
    // Entries whose unit is already gone leave in the same pass.
    std::erase_if(_activeUnits, [unit](const engine::Ref<Unit>& listed) { return listed == unit || !listed; });
}

std::vector<Unit*> UnitController::Units() const {
    std::vector<Unit*> units;
    for (const auto& listed : _activeUnits) {
        if (Unit* unit = listed.Get()) units.push_back(unit);
    }
    return units;
}

}  // namespace game
