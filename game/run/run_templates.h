#pragma once

namespace game {

// Registers the templates of the run (the lane's opponents, pickups, charges,
// chests and goal line, the wood button, the camp and its count, the
// effects) and the loader of the designed stages.
void RegisterRunTemplates();

}  // namespace game
