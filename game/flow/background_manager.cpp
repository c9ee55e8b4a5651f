/*
 * Gives the lane its look by swapping the floor and tree materials, and lets the game manager
 * reach the component that does so. Awake registers the component and finds both renderers by
 * child index, so the order of the background's parts matters. The game manager then calls
 * BGSetting on each return to the lobby.
 */
#include "game/flow/background_manager.h"

#include <string>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/flow/game_manager.h"

namespace game {
void BackgroundManager::Awake() {
    if (GameManager* flow = Managers::Game()) flow->SetBackground(*this);
    _floorMR = Util::ChildComponent<engine::MeshRenderer>(&GetTransform(), 1);
    _treeMR = Util::ChildComponent<engine::MeshRenderer>(&GetTransform(), 2);
}

void BackgroundManager::BGSetting(int level) {
    int look = engine::Random::Range(0, kLooks);
    if (level < 2) {
        look = 0;
    } else {
        while (look == _currentIndex) look = engine::Random::Range(0, kLooks);
    }
    // Only levels below 2 can get here with an unchanged look; the floor then keeps its pattern
    // too. The first call always passes, as the index starts at -1.
    if (look == _currentIndex) return;
    _currentIndex = look;

    ResourceManager& resources = Managers::Resource();
    if (engine::MeshRenderer* floor = _floorMR.Get()) {
        if (auto material = resources.Load<engine::Material>("FloorMat " + std::to_string(look))) {
            floor->SetSharedMaterial(material);
            const int pattern = engine::Random::Range(0, kPatterns);
            floor->MaterialInstance().SetTexture(
                engine::Material::kMainTexture,
                resources.Load<engine::Sprite>("T_FloorPattern" + std::to_string(pattern)));
        }
    }
    if (engine::MeshRenderer* trees = _treeMR.Get()) {
        if (auto material = resources.Load<engine::Material>("TreeMat " + std::to_string(look))) {
            trees->SetSharedMaterial(material);
        }
    }
}

void GameManager::SetBackground(BackgroundManager& background) { _background = &background; }

BackgroundManager* GameManager::Background() const {
    // Gives null while no background is registered, so callers test the result.
    return dynamic_cast<BackgroundManager*>(_background.Get());
}

}  // namespace game
