#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace game {

class Unit;

// Moves the running army every frame and lets it look for targets every
// third frame; the run ends when its last unit is gone. One instance, on the
// hub's host object.
class UnitController : public engine::Component {
public:
    void StartMove();
    // Every unit that will run or is running, in the order they joined.
    void AddUnitList(Unit* unit);
    void RemoveUnitList(Unit* unit);
    // The unit furthest down the lane; on equal z the one listed first.
    engine::Transform* GetLeadUnit() const;
    // Ends the run and releases every listed unit, last first.
    void Clear();

    bool IsMove() const { return _isMove; }
    int Count() const { return static_cast<int>(_activeUnits.size()); }
    std::vector<Unit*> Units() const;

protected:
    void Update() override;

private:
    std::vector<engine::Ref<Unit>> _activeUnits;
    bool _isMove = false;
    int frameCnt = 0;
};

}  // namespace game
