#pragma once

#include "game/core/base_scene.h"

namespace game {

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

}  // namespace game
