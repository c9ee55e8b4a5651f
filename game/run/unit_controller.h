#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace game {

class Unit;

// Moves the running army and ends the run when its last unit is gone.
// One instance, on the hub's host object.
class UnitController : public engine::Component {
public:
    // Every unit that will run or is running, in the order they joined.
    void AddUnitList(Unit* unit);
    void RemoveUnitList(Unit* unit);
    std::vector<Unit*> Units() const;

private:
    std::vector<engine::Ref<Unit>> _activeUnits;
};

}  // namespace game
