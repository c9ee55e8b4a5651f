#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class Camera;
}

namespace sandbox {

// On the root of a sandbox screen that covers the game (a test ad, the
// review dialog): while it lives, the cameras that draw their 3D over the
// widgets are off, so nothing of the game shows through it, as with a real
// system screen. The last cover to go turns back on only those it turned off.
// It takes the keys from the game while it lives: the back key is the
// screen's, not the popups' under it.
class ScreenCover final : public engine::Component {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::Camera>> _hidden;
};

}  // namespace sandbox
