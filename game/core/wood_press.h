#pragma once

#include "engine/scene/component.h"

namespace game {

// The camp's wood button as the board's pointer holds it: pressed where the
// finger went down, let go where it came up.
class WoodPress : public engine::Component {
public:
    virtual void PushAction() = 0;
    virtual void UpAction() = 0;
    virtual bool IsPush() const = 0;
};

}  // namespace game
