/*
 * Builds a display of one large and two small unit models and controls their levels, turning and
 * visibility. The template creates the turntable first and the two side holders after it, and
 * Awake finds the units by that child order, so the two must change together. Awake also registers
 * the display with the game manager and leaves it hidden. From then on a caller places and shows
 * it with ShowAt, sets the levels and starts the turn, and stops the turn before hiding it again.
 */
#include "game/ui/new_level_set.h"

#include "engine/resource/resources.h"
#include "engine/tween/tweens.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/flow/flow_templates.h"
#include "game/flow/game_manager.h"
#include "game/ui/screen_spot.h"

namespace game {
namespace {

// Accepts a null holder, so Awake can pass on a missing child and simply end up with an empty
// reference.
WindowUnit* UnitOf(engine::Transform* holder) {
    return holder != nullptr ? holder->GetGameObject().GetComponentInChildren<WindowUnit>(true) : nullptr;
}

}  // namespace

void NewLevelSet::Awake() {
    if (GameManager* flow = Managers::Game()) flow->SetNewLevelSet(*this);
    engine::Transform& tr = GetTransform();
    engine::Transform* turntable = tr.GetChild(0);
    _newLevelUnit = UnitOf(turntable != nullptr ? turntable->GetChild(0) : nullptr);
    _unit1 = UnitOf(tr.GetChild(1));
    _unit2 = UnitOf(tr.GetChild(2));
    // Taken before any turning begins, so later turns can start from the same pose.
    if (WindowUnit* big = _newLevelUnit.Get()) _startRot = big->GetTransform().LocalRotation();
    GetGameObject().SetActive(false);
}

void NewLevelSet::SetUnitsLevel(int unitLevel) {
    if (WindowUnit* big = _newLevelUnit.Get()) big->Setting(unitLevel);
    // Below level 3 the lower side unit would get a negative level, so both sides keep what they
    // had. Level 3 gives them 0 and 1.
    if (unitLevel <= 2) return;
    if (WindowUnit* side = _unit1.Get()) side->Setting(unitLevel - 3);
    if (WindowUnit* side = _unit2.Get()) side->Setting(unitLevel - 2);
}

void NewLevelSet::StartRotateUnit() {
    WindowUnit* big = _newLevelUnit.Get();
    if (big == nullptr) return;
    _rotTw.Kill();
    // Starting again from the stored pose keeps a new turn from picking up at the angle where the
    // last one stopped.
    big->GetTransform().SetLocalRotation(_startRot);
    // Adds a full turn about the unit's own vertical axis every 4 seconds, at constant speed and
    // without end until StopRotateUnit.
    _rotTw = engine::Tweens::LocalRotate(big->GetTransform(), {0.0f, 360.0f, 0.0f}, 4.0f,
                                         engine::RotateMode::LocalAxisAdd)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Incremental);
}

void NewLevelSet::StopRotateUnit() {
    _rotTw.Kill();
    _rotTw = {};
}

// Uses fixed levels, counted from 0 as in SetUnitsLevel, and puts the big unit back in its
// starting pose. The side units are shown explicitly because an earlier popup may have hidden
// them.
void NewLevelSet::SetStartPackLevel() {
    WindowUnit* big = _newLevelUnit.Get();
    if (big != nullptr) {
        big->GetTransform().SetLocalRotation(_startRot);
        big->Setting(9);
    }
    if (WindowUnit* side = _unit1.Get()) side->Setting(4);
    if (WindowUnit* side = _unit2.Get()) side->Setting(4);
    ShowRewardUnits(true);
}

void NewLevelSet::ShowRewardUnits(bool shown) {
    for (WindowUnit* side : {_unit1.Get(), _unit2.Get()}) {
        if (side != nullptr) side->GetGameObject().SetActive(shown);
    }
}

void NewLevelSet::ShowAt(engine::RectTransform& widget) {
    if (auto* spot = GetComponent<ScreenSpot>()) {
        // Only the widget's address is kept, so the widget must outlive its use by the spot. The
        // spot is set up before activation, so the display already has its target when it appears.
        spot->widget = &widget;
        spot->heightShare = 0.55f;
    }
    GetGameObject().SetActive(true);
}

void RegisterNewLevelSetTemplate() {
    engine::Resources::RegisterTemplate({
        .name = std::string(NewLevelSet::TemplateName),
        .poolable = false,
        .build =
            [](engine::GameObject& root) {
                ResourceManager& resources = Managers::Resource();
                engine::GameObject& turntable = engine::GameObject::Create("Turntable", &root.GetTransform());
                // Units face along the lane; the display turns them to the viewer.
                turntable.GetTransform().SetLocalEulerAngles({8.0f, 180.0f, 0.0f});
                resources.Instantiate("WindowUnit", &turntable.GetTransform());
                // The left holder is created first and so becomes child 1, which Awake stores as
                // _unit1.
                const float sides[2] = {-0.95f, 0.95f};
                for (float x : sides) {
                    engine::GameObject& holder = engine::GameObject::Create("Side", &root.GetTransform());
                    holder.GetTransform().SetLocalPosition({x, 0.0f, 0.6f});
                    holder.GetTransform().SetLocalScale(glm::vec3(0.6f));
                    // The sides are turned in opposite directions around 180 degrees: x of -0.95
                    // gives 166.7 and 0.95 gives 193.3.
                    holder.GetTransform().SetLocalEulerAngles({8.0f, 180.0f + x * 14.0f, 0.0f});
                    resources.Instantiate("WindowUnit", &holder.GetTransform());
                }
                root.AddComponent<ScreenSpot>();
                // Runs after all the units are in place, so that the layer reaches their objects
                // too.
                SetLayerRecursively(root, kUnitWindowLayer);
                // Awake looks for the turntable and side holders, so they have to exist before
                // this component is added.
                root.AddComponent<NewLevelSet>();
            },
    });
}

}  // namespace game
