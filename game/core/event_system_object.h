#pragma once

#include "engine/scene/component.h"

namespace game {

// The scene's UI input dispatcher as an object, made from the template
// "EventSystem": waking it starts the world's event system, so pointer input
// reaches widgets even before the first canvas exists. A scene holds one.
class EventSystemObject final : public engine::Component {
protected:
    void Awake() override;
    bool TakesFrameSteps() const override { return false; }
};

}  // namespace game
