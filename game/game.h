#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// Registers the templates and asset loaders of every subsystem. Once, before
// the first scene loads.
void RegisterAssets();

// Loads the "Game" scene into `world`: its objects are made and its scene
// script sets the game up.
void LoadGameScene(engine::World& world);

// The state fields the player data and switches own, for the automation
// protocol; nothing before the hub exists.
void AddPlayerState(nlohmann::json& state);

}  // namespace game
