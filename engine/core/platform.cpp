#include "engine/core/platform.h"

#include <string>

#include "engine/input/input.h"

namespace engine {

// Without a window there are no window keys.
void Platform::PressKey(World& world, std::string_view key) { world.System<Input>().EnqueueKey(std::string(key)); }

}  // namespace engine
