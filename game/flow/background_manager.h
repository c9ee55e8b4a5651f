#pragma once

#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace game {

// The lane's floor and trees, in one of four looks that changes on the way
// back to the lobby after a won stage.
class BackgroundManager final : public engine::Component {
public:
    static constexpr int kLooks = 4;
    static constexpr int kPatterns = 3;

    // Picks the look for a stage level: look 0 below level 2, and from level 2
    // on a look other than the current one.
    void BGSetting(int level);
    int CurrentIndex() const { return _currentIndex; }

protected:
    // Registers with the game manager and finds the floor (child 1) and trees (child 2).
    void Awake() override;

private:
    engine::Ref<engine::MeshRenderer> _floorMR;
    engine::Ref<engine::MeshRenderer> _treeMR;
    int _currentIndex = -1;
};

}  // namespace game
