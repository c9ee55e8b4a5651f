#pragma once

#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/units/window_unit.h"

namespace game {

// The 3D display of the new-level popup and the starter pack: a big turning
// unit and two smaller ones beside it, drawn over the popup by the window camera.
class NewLevelSet final : public engine::Component {
public:
    static constexpr std::string_view TemplateName = "NewLevelSet";

    void SetUnitsLevel(int unitLevel);
    void StartRotateUnit();
    void StopRotateUnit();
    void SetStartPackLevel();
    // Whether the two smaller units show (the reward of a new level).
    void ShowRewardUnits(bool shown);
    // Shows the display at the screen spot of `widget`.
    void ShowAt(engine::RectTransform& widget);

    WindowUnit* BigUnit() const { return _newLevelUnit.Get(); }
    WindowUnit* SideUnit(int index) const { return index == 0 ? _unit1.Get() : _unit2.Get(); }

protected:
    // Registers with the game manager, finds its models, then hides itself.
    void Awake() override;

private:
    engine::Ref<WindowUnit> _newLevelUnit;
    engine::Ref<WindowUnit> _unit1;
    engine::Ref<WindowUnit> _unit2;
    engine::Tween _rotTw;
    glm::quat _startRot{1.0f, 0.0f, 0.0f, 0.0f};
};

// Registers "NewLevelSet".
void RegisterNewLevelSetTemplate();

}  // namespace game
