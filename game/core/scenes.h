#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object.h"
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

// The one scene the game is played in.
class GameScene final : public BaseScene {
public:
    // The screen first, so the game flow finds it from its first step.
    void Init() override;
    void Clear() override {}
};

// A scene kind kept for builds that show a loading screen first.
class LoadingScene final : public BaseScene {
public:
    void Init() override { SetSceneType(Define::Scene::Loading); }
    void Clear() override {}
};

// Remembers the current scene's script; pooled objects handed out without a
// parent join that scene.
class SceneManagerEx {
public:
    BaseScene* CurrentScene() const { return _currentScene.Get(); }
    void SetCurrentScene(BaseScene* scene) { _currentScene = scene; }

private:
    engine::Ref<BaseScene> _currentScene;
};

// The scene's UI input dispatcher as an object, made from the template
// "EventSystem": waking it starts the world's event system, so pointer input
// reaches widgets even before the first canvas exists. A scene holds one.
class EventSystemObject final : public engine::Component {
protected:
    void Awake() override;
};

// Registers the object templates the application core makes by name.
void RegisterCoreTemplates();

}  // namespace game
