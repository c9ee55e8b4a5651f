/*
 * Reads the pointer once per frame and turns it into board actions by casting rays against layer
 * masks. A press runs Pick, which stores the unit in _selectedUnit; Drag moves only its transform,
 * and Drop decides the outcome and ends the selection. The unit keeps its GridIndex and its cell
 * throughout the drag, so cancelling only has to restore position and label. Nothing is handled
 * while the flow is playing.
 */
#include "game/board/input_manager.h"

#include <cmath>
#include <optional>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"
#include "game/board/grid_manager.h"
#include "game/board/open_item.h"
#include "game/board/rewarded_item.h"
#include "game/board/unit_manager.h"
#include "game/board/waste_basket.h"
#include "game/core/define.h"
#include "game/core/game_screen.h"
#include "game/core/sound.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/wood_press.h"
#include "game/core/game_flow.h"
#include "game/units/unit.h"

namespace game {
namespace {

// What a ray from the main camera through the pointer hits on `mask`.
std::optional<engine::RaycastHit> PointerRay(engine::LayerMask mask) {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return std::nullopt;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::Current().Position());
    return engine::Physics::Raycast(ray, InputManager::kRayLength, mask);
}

// Null when the ray missed or the object lacks a T, which lets Drop tell a cell from the bin with
// the same hit.
template <class T>
T* HitComponent(const std::optional<engine::RaycastHit>& hit) {
    return hit && hit->collider != nullptr ? hit->collider->GetGameObject().GetComponent<T>() : nullptr;
}

// Any widget under the finger takes the touch, not only the game screen's:
// a popup or a full-screen ad over the game must not let taps through to
// the board or the wood button.
bool TouchReachesWorld(const GameFlow& flow) {
    const GameScreen* screen = flow.Screen();
    return (screen == nullptr || screen->IsUITouch()) && !engine::EventSystem::Current().IsPointerOverUi();
}

bool SellsUnits() {
    const GameFlow* flow = Managers::Flow();
    return flow != nullptr && flow->StageLevel() >= InputManager::kFirstSellLevel;
}

}  // namespace

Unit* InputManager::SelectedUnit() const { return _selectedUnit.Get(); }

WasteBasket* InputManager::Basket() const { return _basket.Get(); }

// The steps are ordered so that a press and release in the same frame still complete: the button
// goes down before it is let up, and a unit is picked before it is dropped. Only the press is
// tested against the UI; a release counts anywhere, so a held unit or button is not left hanging
// when the finger ends over a widget.
void InputManager::Update() {
    const GameFlow* flow = Managers::Flow();
    if (flow == nullptr || flow->IsPlaying()) return;
    const engine::Input& input = engine::Input::Current();
    const bool pressedOnWorld = input.Pressed() && TouchReachesWorld(*flow);
    if (pressedOnWorld) PressWoodButton();
    if (input.Released()) {
        WoodPress* button = _woodBtn.Get();
        if (button != nullptr && button->IsPush()) {
            button->UpAction();
            _woodBtn.Reset();
        }
    }
    if (pressedOnWorld) Pick();
    if (input.Held() && _selectedUnit) Drag();
    if (input.Released() && _selectedUnit) Drop();
}

void InputManager::PressWoodButton() {
    WoodPress* button = HitComponent<WoodPress>(PointerRay(engine::kDefaultRaycastLayers));
    if (button == nullptr || button->IsPush()) return;
    _woodBtn = button;
    button->PushAction();
}

void InputManager::Pick() {
    MergeGrid* cell = HitComponent<MergeGrid>(PointerRay(GridManager::kGridMask));
    // A reserved cell passes this check but has no unit, box or rewarded item, so the tap then
    // does nothing.
    if (cell == nullptr || cell->IsEmpty) return;
    Unit* unit = cell->GetUnit();
    _selectedUnit = unit;
    if (unit != nullptr) {
        Haptic::Light();
        _selectedUnitPos = unit->GetTransform().Position();
        cell->OnOffLevelText(false);
        if (GridManager* grid = Managers::Grid()) grid->SelectFloorOn(unit);
        if (SellsUnits()) ShowBasket();
        return;
    }
    if (OpenItem* box = cell->GetItem()) {
        // GetItem has already taken the box out, so Clear does not destroy it. Clearing has to
        // come before Open, which puts the new unit into this same cell.
        cell->Clear();
        box->Open();
    } else if (RewardedItem* item = cell->GetRVItem()) {
        // The item stays in its cell while the video plays; RewardLater looks there to see whether
        // it is still present.
        item->Open();
    }
}

void InputManager::ShowBasket() {
    if (!_basket) {
        engine::GameObject* go = Managers::Resource().Instantiate("WasteBasket", nullptr);
        if (go == nullptr) return;
        _basket = go->GetComponent<WasteBasket>();
        if (!_basket) return;
    }
    // The flow is not checked here because Pick calls this only after SellsUnits has found one.
    const int rows = Managers::Flow()->GetGridSize();
    engine::Transform& transform = _basket->GetTransform();
    // One row beyond the last, in the rightmost column.
    if (static_cast<int>(transform.Position().z) + 2 != rows) {
        // Rows are numbered from 0, so with 4 rows the bin stands at z = 2, where row 4 would be.
        transform.SetPosition({2.0f, 0.0f, static_cast<float>(rows - 2)});
    }
    _basket->GetGameObject().SetActive(true);
}

void InputManager::Drag() {
    const auto hit = PointerRay(kPlaneMask);
    // Off the plane the unit stays where it last was.
    if (!hit) return;
    _selectedUnit->GetTransform().SetPosition({hit->point.x, 0.0f, hit->point.z});
}

// A miss, the unit's own cell or an occupied cell that cannot merge sends the unit back. A free
// cell takes it, an equal unit merges with it below the top level, and the bin sells it.
void InputManager::Drop() {
    Unit* unit = _selectedUnit.Get();
    GridManager* grid = Managers::Grid();
    const auto hit = PointerRay(GridManager::kGridMask);
    MergeGrid* cell = HitComponent<MergeGrid>(hit);
    if (!hit || grid == nullptr) {
        DeselectedUnit();
    } else if (cell != nullptr && cell->GridIndex != unit->GridIndex) {
        // Fetched before the cells are cleared below, since clearing makes the cell forget its
        // unit.
        Unit* other = cell->GetUnit();
        if (cell->IsEmpty) {
            Haptic::Light();
            grid->MoveUnit(cell->GridIndex, unit);
        } else if (other != nullptr && other->Level == unit->Level && unit->Level < Define::MaxUnitLevel) {
            grid->ClearGrid(unit->GridIndex);
            grid->ClearGrid(cell->GridIndex);
            // Clearing marks the target free, so it is reserved again afterwards; otherwise it
            // would count as empty when MergeUnit starts.
            grid->FillGrid(cell->GridIndex);
            if (UnitManager* roster = Managers::UnitMan()) roster->MergeUnit(other, unit);
        } else {
            DeselectedUnit();
        }
    } else if (cell == nullptr && HitComponent<WasteBasket>(hit) != nullptr) {
        if (UnitManager* roster = Managers::UnitMan()) roster->SellUnit(unit);
    } else {
        DeselectedUnit();
    }
    if (SellsUnits() && _basket) _basket->GetGameObject().SetActive(false);
    // Reset only now, because DeselectedUnit reads the selection.
    _selectedUnit.Reset();
    if (grid != nullptr) grid->SelectFloorOff();
}

// Leaves the selection itself in place; Drop resets it afterwards. Without a selected unit it does
// nothing.
void InputManager::DeselectedUnit() {
    Unit* unit = _selectedUnit.Get();
    if (unit == nullptr) return;
    if (GridManager* grid = Managers::Grid()) grid->OnLevelText(unit->GridIndex);
    unit->GetTransform().SetPosition(_selectedUnitPos);
}

}  // namespace game
