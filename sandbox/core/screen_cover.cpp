/*
 * Switches off the enabled overUi cameras when a cover awakes and remembers them in _hidden. On
 * destruction that list passes to another live cover, or, if none is left, the cameras come back
 * on. Each HoldKeys is paired with one ReleaseKeys.
 */
#include "sandbox/core/screen_cover.h"

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace sandbox {

void ScreenCover::Awake() {
    GetWorld().System<engine::Input>().HoldKeys();
    for (engine::Camera* camera : GetWorld().FindObjectsOfType<engine::Camera>(true)) {
        // Cameras already off are not recorded, so they stay off afterwards.
        if (!camera->overUi || !camera->Enabled()) continue;
        camera->SetEnabled(false);
        _hidden.emplace_back(camera);
    }
}

void ScreenCover::OnDestroy() {
    GetWorld().System<engine::Input>().ReleaseKeys();
    // Another cover still up keeps them off and turns them on when it goes.
    for (ScreenCover* other : GetWorld().FindObjectsOfType<ScreenCover>(true)) {
        if (other == this || other->GetGameObject().IsDestroyPending()) continue;
        other->_hidden.insert(other->_hidden.end(), _hidden.begin(), _hidden.end());
        _hidden.clear();
        return;
    }
    for (const engine::Ref<engine::Camera>& camera : _hidden) {
        // A camera may have been destroyed meanwhile.
        if (engine::Camera* live = camera.Get()) live->SetEnabled(true);
    }
    _hidden.clear();
}

}  // namespace sandbox
