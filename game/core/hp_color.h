#pragma once

#include <glm/vec4.hpp>

namespace game {

// Hit point bar colour for a share of hit points left (0 to 1): green when
// full, through yellow-green and orange to red when empty.
glm::vec4 HpColor(float value);

}  // namespace game
