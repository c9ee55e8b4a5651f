/*
 * Holds the list of units in the run and drives them each frame, first moving them all and then,
 * on some frames, letting them search. StartMove sets the run going and Clear stops it and gives
 * the units back. When the list is found empty at the start, or a removal empties it, the game
 * flow is asked to judge the stage, provided it is still playing.
 */
#include "game/units/unit_controller.h"

#include <algorithm>

#include "engine/scene/transform.h"
#include "game/core/army.h"
#include "game/core/game_flow.h"
#include "game/core/managers.h"
#include "game/units/unit.h"

namespace game {

void UnitController::StartMove() {
    // Dead entries go first, so that the emptiness test below counts living units only.
    std::erase_if(_activeUnits, [](const engine::Ref<Unit>& listed) { return !listed; });
    for (std::size_t i = 0; i < _activeUnits.size(); ++i) {
        if (Unit* unit = _activeUnits[i].Get()) unit->MoveMode();
    }
    _isMove = true;
    // No unit will ever leave this run, so it is judged now.
    if (!_activeUnits.empty()) return;
    GameFlow* flow = Managers::Flow();
    if (flow != nullptr && flow->IsPlaying()) flow->CheckStageClear();
}

void UnitController::AddUnitList(Unit* unit) {
    if (unit == nullptr) return;
    // A unit listed twice would move twice in a frame.
    if (std::find(_activeUnits.begin(), _activeUnits.end(), unit) == _activeUnits.end()) {
        _activeUnits.emplace_back(unit);
    }
}

void UnitController::RemoveUnitList(Unit* unit) {
    const std::size_t before = _activeUnits.size();
    // Units destroyed behind the list's back leave it too.
    std::erase_if(_activeUnits, [unit](const engine::Ref<Unit>& listed) { return listed == unit || !listed; });
    // If nothing was removed, no verdict is due, so removing a unit again from an empty list does
    // not judge the stage twice.
    if (_activeUnits.size() == before) return;
    if (!_activeUnits.empty()) return;
    GameFlow* flow = Managers::Flow();
    if (flow != nullptr && flow->IsPlaying()) flow->CheckStageClear();
}

std::vector<Unit*> UnitController::Units() const {
    std::vector<Unit*> units;
    for (const engine::Ref<Unit>& listed : _activeUnits) {
        if (Unit* unit = listed.Get()) units.push_back(unit);
    }
    return units;
}

// Returns null when no living unit is listed.
engine::Transform* UnitController::GetLeadUnit() const {
    engine::Transform* lead = nullptr;
    for (const engine::Ref<Unit>& ref : _activeUnits) {
        Unit* unit = ref.Get();
        if (unit == nullptr) continue;
        engine::Transform& transform = unit->GetTransform();
        if (lead == nullptr || transform.Position().z > lead->Position().z) lead = &transform;
    }
    return lead;
}

void UnitController::Clear() {
    _isMove = false;
    while (!_activeUnits.empty()) {
        Unit* unit = _activeUnits.back().Get();
        if (unit == nullptr) {
            _activeUnits.pop_back();
            continue;
        }
        if (Roster* roster = Managers::Army()) {
            // ReturnUnit has to take the unit off this list: nothing is popped on this path, and
            // the loop ends only when the list is empty.
            roster->ReturnUnit(unit);
        } else {
            _activeUnits.pop_back();
        }
    }
}

void UnitController::Update() {
    if (!_isMove) return;
    // By index: a freed ally joins the list in the middle of a search.
    for (std::size_t i = 0; i < _activeUnits.size(); ++i) {
        if (Unit* unit = _activeUnits[i].Get()) unit->Move();
    }
    // The counter restarts at each search and is then raised to 1, so searches fall on running
    // frames 0, 3, 6 and so on. Clear does not reset it, so a new run picks up the count where the
    // last one stopped.
    if (frameCnt % 3 == 0) {
        frameCnt = 0;
        for (std::size_t i = 0; i < _activeUnits.size(); ++i) {
            if (Unit* unit = _activeUnits[i].Get()) unit->SearchEnemy();
        }
    }
    frameCnt += 1;
}

}  // namespace game
