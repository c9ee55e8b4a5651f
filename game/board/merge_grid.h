#pragma once

#include "engine/scene/component.h"

namespace game {

// One board cell. A cell may be taken without content (reserved for a merge
// or a box about to land), which is why emptiness is its own flag.
class MergeGrid : public engine::Component {
public:
    bool IsEmpty = true;
    int GridIndex = 0;
};

}  // namespace game
