#pragma once

namespace engine {
class World;
}

namespace game {

// Layer of the display-only units shown inside the screen's panels: only the
// window camera, drawn over the widgets, sees it.
inline constexpr int kUnitWindowLayer = 5;
// Layer of display-only units put away: no camera sees it.
inline constexpr int kHiddenLayer = 31;

// Registers "Main Camera", "LobbyCam", "MergeCam", "RushCam", "BossCam",
// "UnitWindowCam" and "Background".
void RegisterFlowTemplates();

// Makes the cameras and the background of the game scene; each registers
// itself with the game manager as it wakes.
void BuildFlowScene(engine::World& world);

}  // namespace game
