#pragma once

#include "engine/scene/component.h"

namespace game {

// Kept for scenes that carry it; the hub neither makes nor reads it.
class CursorManager final : public engine::Component {};

}  // namespace game
