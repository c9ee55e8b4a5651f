#pragma once

#include "engine/scene/component.h"
#include "game/core/define.h"

namespace game {

// The script of a scene: sets the scene up when the scene's objects are made.
class BaseScene : public engine::Component {
public:
    Define::Scene SceneType() const { return _sceneType; }

    virtual void Init() = 0;
    virtual void Clear() = 0;

protected:
    void Awake() override;
    void SetSceneType(Define::Scene type) { _sceneType = type; }

private:

    // Pointer input needs exactly one live event system in the scene.
    static void EnsureEventSystem();

    Define::Scene _sceneType = Define::Scene::Unknown;
};

}  // namespace game
