#pragma once

#include "engine/scene/component.h"

namespace game {

// The scene's handle on the UI input dispatcher, made from the template
// "EventSystem": a scene holds one, and while it is there pointer input
// reaches the widgets.
class EventSystemObject final : public engine::Component {
protected:
    void Awake() override;
    bool TakesFrameSteps() const override { return false; }
};

}  // namespace game
