#pragma once

#include "game/core/ui_base.h"

namespace game {

// The one full-screen screen of a scene, drawn under every popup. It sets
// itself up as soon as it is made.
class UI_Scene : public UI_Base {
public:
    void Init() override;

protected:
    void Awake() override { Init(); }
};

}  // namespace game
