#pragma once

#include "engine/scene/component.h"

namespace game {

// Marks the merge camera; it registers with the game manager when made and
// stays off until the merge view opens.
class MergeCam : public engine::Component {
protected:
    void Awake() override;
    bool TakesFrameSteps() const override { return false; }
};

// The main camera with its rig, and the merge camera framing the board so
// that a five-row board, its sell bin and the merge HUD fit a portrait screen.
void BuildCameras();

}  // namespace game
