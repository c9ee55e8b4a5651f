/*
 * Runs the two-step merge lesson: Setup places the hand and wires the spawn button, SpawnTutorial
 * completes the purchase step and MergeTutorial the drag step. PrefKeys::TutorialDone holds the
 * progress, so Setup goes straight to the drag hint when the first step is already stored. Update
 * stays idle until Setup has set _ready, then watches the pointer and swaps the button hint for
 * the drag hint once two units exist. Both hints share the single tween _tutoTw, which is killed
 * before another takes over. The spawn button's handler captures this controller, so it must be
 * rewired before the controller goes away.
 */
#include "game/board/tutorial_controller.h"

#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "engine/tween/tweens.h"
#include "game/board/grid_manager.h"
#include "game/board/input_manager.h"
#include "game/board/unit_manager.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/ui.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "game/core/game_flow.h"
#include "game/units/unit.h"

namespace game {
namespace {

engine::GameObject* ScreenObject() {
    UI_Scene* screen = Managers::UI().SceneUI();
    return screen != nullptr ? &screen->GetGameObject() : nullptr;
}

engine::RectTransform* ScreenRect() {
    engine::GameObject* screen = ScreenObject();
    return screen != nullptr ? screen->GetComponent<engine::RectTransform>() : nullptr;
}

// Without a screen rect the size falls back to pixels, which makes _offset 1, so screen points
// keep their scale.
glm::vec2 ScreenSize() {
    const engine::RectTransform* rect = ScreenRect();
    return rect != nullptr ? rect->Size() : glm::vec2(static_cast<float>(engine::Screen::Width()),
                                                     static_cast<float>(engine::Screen::Height()));
}

// Level -1 asks for a purchase at the current spawn level. A free function captures nothing, so
// the button can keep calling it after the controller is destroyed.
void Buy() {
    if (UnitManager* roster = Managers::UnitMan()) roster->RandomSpawnUnit(-1);
}

// The ray tests only the grid mask, so colliders on other layers do not hide a cell. Null means no
// camera, no hit, or a hit object without a MergeGrid.
MergeGrid* CellUnderPointer() {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return nullptr;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::Current().Position());
    const auto hit = engine::Physics::Raycast(ray, InputManager::kRayLength, GridManager::kGridMask);
    return hit && hit->collider != nullptr ? hit->collider->GetGameObject().GetComponent<MergeGrid>() : nullptr;
}

}  // namespace

void TutorialController::Start() { StartRoutine(Setup()); }

engine::Routine TutorialController::Setup() {
    const glm::vec2 size = ScreenSize();
    // Screen units per pixel, taken from the width and used for both axes: a 1080 wide screen rect
    // on a 540 pixel display gives 2.
    _offset = size.x / static_cast<float>(engine::Screen::Width());
    if (engine::GameObject* screen = ScreenObject()) {
        _startBtn = Util::FindChild(screen, "StartBtn", true);
        if (engine::GameObject* start = _startBtn.Get()) start->SetActive(false);
        engine::GameObject* hand = Managers::Resource().Instantiate("SpawnTutoHand", &screen->GetTransform());
        _spawnTutoHand = hand != nullptr ? hand->GetComponent<engine::RectTransform>() : nullptr;
    }
    if (engine::RectTransform* hand = _spawnTutoHand.Get()) {
        // With both anchors at zero, anchored positions count from the screen's corner, which is
        // what ToScreenUnits produces.
        hand->anchorMin = hand->anchorMax = {0.0f, 0.0f};
        hand->SetAnchoredPosition({size.x * 0.6103059649f, size.y * 0.2659970224f});
    }
    co_await engine::NextFrame{};

    if (engine::GameObject* screen = ScreenObject()) _spawnBtn = Util::FindChild<engine::Button>(screen, "SpawnBtn", true);
    _ready = true;
    // The spawn step was done in an earlier session, so the button is left with its own handler
    // and _spawnBtnWired stays false.
    if (ReadStoredInt(PrefKeys::TutorialDone, 0) == kSpawnDone) {
        MergeHandMove();
        co_return;
    }
    if (engine::Button* spawn = _spawnBtn.Get()) {
        Extension::AddButtonEvent(*spawn, [this] { SpawnTutorial(); });
        _spawnBtnWired = true;
    }
    PointAtSpawnButton();
}

// The position is a fraction of the screen size: 1080 x 1920 puts the hand near (659, 511). The
// endless yoyo turns it to 40 degrees in 0.4 s and back in another 0.4 s, until _tutoTw is killed.
void TutorialController::PointAtSpawnButton() {
    engine::RectTransform* hand = _spawnTutoHand.Get();
    if (hand == nullptr) return;
    const glm::vec2 size = ScreenSize();
    hand->SetAnchoredPosition({size.x * 0.6103059649f, size.y * 0.2659970224f});
    _tutoTw = engine::Tweens::LocalRotate(hand->GetTransform(), {0.0f, 0.0f, 40.0f}, 0.4f)
                  .SetLoops(-1, engine::LoopType::Yoyo);
}

// The step counts as done on the press, whatever the purchase does. If Buy adds nothing, on a full
// board or for lack of coins, and fewer than two units stand, MergeHandMove points back at the
// button and Update waits for the second unit.
void TutorialController::SpawnTutorial() {
    engine::Prefs::SetInt(PrefKeys::TutorialDone, kSpawnDone);
    engine::Prefs::Save();
    Buy();
    _tutoTw.Kill();
    if (engine::RectTransform* hand = _spawnTutoHand.Get()) hand->GetTransform().SetLocalEulerAngles({0, 0, 0});
    // The step is done: the button buys as always from now on.
    RewireSpawnButton();
    MergeHandMove();
}

// Flips y to count upwards, then scales. With _offset 2 and a height of 960 pixels, the point
// (270, 100) becomes (540, 1720).
glm::vec2 TutorialController::ToScreenUnits(glm::vec2 screenPx) const {
    return {screenPx.x * _offset, (static_cast<float>(engine::Screen::Height()) - screenPx.y) * _offset};
}

void TutorialController::MergeHandMove() {
    engine::RectTransform* hand = _spawnTutoHand.Get();
    const engine::Camera* camera = engine::Camera::Main();
    const std::vector<Unit*> units = GetWorld().FindObjectsOfType<Unit>();
    // The wiggle has to end before the angle is reset, or its next step would tilt the hand again.
    _tutoTw.Kill();
    if (hand == nullptr) return;
    hand->GetTransform().SetLocalEulerAngles({0, 0, 0});
    if (units.size() < 2 || camera == nullptr) {
        // Nothing to drag onto yet: the hand shows where units come from.
        _dragHint = false;
        PointAtSpawnButton();
        return;
    }
    _dragHint = true;
    if (engine::Transform* picture = hand->GetTransform().GetChild(0)) {
        if (auto* rect = picture->GetGameObject().GetComponent<engine::RectTransform>()) {
            const float s = ScreenRect() != nullptr ? ScreenRect()->GetTransform().LocalScale().x : 1.0f;
            rect->SetAnchoredPosition({s * 34.0f, s * -82.0f});
        }
    }
    // Both ends are read once, here. The hand does not follow units that move later, and the pair
    // is simply the first two found, whatever their levels.
    const glm::vec3 from = camera->WorldToScreenPoint(units[0]->GetTransform().Position());
    const glm::vec3 to = camera->WorldToScreenPoint(units[1]->GetTransform().Position());
    const glm::vec2 start = ToScreenUnits({from.x, from.y});
    hand->SetAnchoredPosition(start);
    engine::Ref<engine::RectTransform> handRef(hand);
    // Restart makes the hand jump back to the first unit after each 0.8 s slide, so it shows one
    // direction only. The lambdas hold a Ref because the hand can be destroyed while the tween
    // exists.
    _tutoTw = engine::Tweens::To<glm::vec2>(
                  handRef, [handRef] { return handRef ? handRef->AnchoredPosition() : glm::vec2(0.0f); },
                  [handRef](const glm::vec2& at) {
                      if (handRef) handRef->SetAnchoredPosition(at);
                  },
                  ToScreenUnits({to.x, to.y}), 0.8f)
                  .SetLoops(-1, engine::LoopType::Restart);
}

void TutorialController::Update() {
    const GameFlow* flow = Managers::Flow();
    // The lesson belongs to the merge phase, so pointer input during a run is ignored.
    if (!_ready || flow == nullptr || flow->IsPlaying()) return;
    // A unit bought since the hint pointed at the button gives it a partner.
    if (!_dragHint && ReadStoredInt(PrefKeys::TutorialDone, 0) == kSpawnDone &&
        GetWorld().FindObjectsOfType<Unit>().size() >= 2) {
        MergeHandMove();
    }
    const engine::Input& input = engine::Input::Current();
    if (input.Pressed()) {
        MergeGrid* cell = CellUnderPointer();
        // A press on an empty cell or off the board picks nothing.
        if (cell != nullptr && !cell->IsEmpty) {
            _selectedUnit = cell->GetUnit();
            _pickedIndex = cell->GridIndex;
        }
    }
    if (input.Released() && _selectedUnit) {
        // The board may have handled this drop already in this frame (the
        // unit moved, or the target reserved for the merge), so the cell the
        // unit was picked from is what tells another cell from its own.
        const MergeGrid* cell = CellUnderPointer();
        _selectedUnit.Reset();
        // Picked from cell 3 and released over cell 7, the lesson ends, whether the units merged
        // or one just moved. A release over cell 3 or off the board leaves the hint running.
        if (cell != nullptr && cell->GridIndex != _pickedIndex) MergeTutorial();
    }
}

void TutorialController::MergeTutorial() {
    engine::Prefs::SetInt(PrefKeys::TutorialDone, kFinished);
    engine::Prefs::Save();
    if (engine::GameObject* start = _startBtn.Get()) {
        start->SetActive(true);
        engine::Transform& transform = start->GetTransform();
        // The tween grows from the current scale, so zero keeps the button invisible through the
        // 0.6 s delay; it reaches full size 1.4 s after the drop.
        transform.SetLocalScale(glm::vec3(0.0f));
        engine::Tweens::Scale(transform, 1.0f, 0.8f).SetEase(engine::Ease::OutBack).SetDelay(0.6f);
    }
    _tutoTw.Kill();
    RewireSpawnButton();
    if (engine::RectTransform* hand = _spawnTutoHand.Get()) GetWorld().Destroy(hand->GetGameObject());
    GetWorld().Destroy(GetGameObject());
}

void TutorialController::RewireSpawnButton() {
    if (engine::Button* spawn = _spawnBtn.Get()) Extension::AddButtonEvent(*spawn, Buy);
    _spawnBtnWired = false;
}

// The hand is a child of the screen, not of this object, so it has to be destroyed separately. The
// flag limits the rewiring to a controller whose handler is still on the button.
void TutorialController::OnDestroy() {
    _tutoTw.Kill();
    if (_spawnBtnWired) RewireSpawnButton();
    if (engine::RectTransform* hand = _spawnTutoHand.Get()) GetWorld().Destroy(hand->GetGameObject());
}

}  // namespace game
