#pragma once

#include "engine/scene/object.h"
#include "game/core/base_scene.h"

namespace game {

// Remembers the current scene's script; pooled objects handed out without a
// parent join that scene.
class SceneManagerEx {
public:
    BaseScene* CurrentScene() const { return _currentScene.Get(); }
    void SetCurrentScene(BaseScene* scene) { _currentScene = scene; }

private:
    engine::Ref<BaseScene> _currentScene;
};

}  // namespace game
