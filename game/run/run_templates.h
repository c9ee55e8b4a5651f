#pragma once

namespace engine {
class GameObject;
}

namespace game {

// What a soldier template carries to run and fight: the animator whose
// attack strikes twice a second, and the body that meets pickups and chests.
void AddRunningParts(engine::GameObject& root);

// Registers the templates of the run (the soldier that runs, the lane's
// opponents, pickups, charges, chests and goal line, the coin pop-up, the
// wood button, the camp and its count, the effects) and the loader of the
// designed stages.
void RegisterRunTemplates();

}  // namespace game
