#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace game {

class Unit;
class WasteBasket;
class WoodPress;

// Turns the single pointer into board actions: a tap opens a box or a
// rewarded item on the press; a unit picked up follows the finger over the
// drag plane and, when released, moves to a free cell, merges with an equal
// unit, is sold on the bin (from stage level 8 on) or goes back.
// The camp's wood button is held through the same pointer, board or not.
// One instance, on the hub's host object.
class InputManager : public engine::Component {
public:
    // Physics layer and ray mask of the drag plane under and around the board.
    static constexpr int kPlaneLayer = 9;
    static constexpr int kPlaneMask = 1 << kPlaneLayer;
    // Every ray starts at the main camera and reaches this far.
    static constexpr float kRayLength = 20.0f;
    // The stage level from which the sell bin shows.
    static constexpr int kFirstSellLevel = 8;

    // Puts the dragged unit back where it was picked, label shown.
    void DeselectedUnit();
    void Clear() { _selectedUnit.Reset(); }

    Unit* SelectedUnit() const;
    WasteBasket* Basket() const;

protected:
    void Update() override;

private:
    void PressWoodButton();
    void Pick();
    void Drag();
    void Drop();
    void ShowBasket();

    engine::Ref<Unit> _selectedUnit;
    glm::vec3 _selectedUnitPos{0.0f};
    engine::Ref<WasteBasket> _basket;
    engine::Ref<WoodPress> _woodBtn;
};

}  // namespace game
