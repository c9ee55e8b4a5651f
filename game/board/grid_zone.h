#pragma once

#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace game {

// The floor plate under the board. Its first child is the dark plate under
// the rows in use, sized by SetBlackFloor.
class GridZone : public engine::Component {
public:
    // Scales and places the dark plate for 2 to 5 rows; other counts leave it.
    void SetBlackFloor(int gridSize);

    engine::SpriteRenderer* MySpriteRnderer() const { return _mySpriteRnderer.Get(); }

protected:
    // Caches the plate's renderer and registers with the game manager.
    void Awake() override;

private:
    engine::Ref<engine::SpriteRenderer> _mySpriteRnderer;
};

}  // namespace game
