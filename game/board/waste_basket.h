#pragma once

#include "engine/scene/component.h"

namespace game {

// Marks the sell bin: a unit dropped on it is sold.
class WasteBasket : public engine::Component {
};

}  // namespace game
