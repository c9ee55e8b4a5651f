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

// The game's fields of the automation protocol's state: the saved progress,
// the reserve, the switches and the open popups; nothing before the hub exists.
void AddGameState(nlohmann::json& state);

}  // namespace game
