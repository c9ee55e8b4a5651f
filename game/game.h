#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <glm/vec3.hpp>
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

// One field of the automation protocol's `state`: its value, or nothing while
// the part of the game that owns it does not exist.
using StateField = std::function<std::optional<nlohmann::json>()>;
using StateFields = std::map<std::string, StateField, std::less<>>;

// The game's `state` fields by name, each read on its own so that waiting on
// one field costs only that field.
StateFields GameStateFields();

// World position of the centre of board cell `index`, or nothing when the
// board has no such cell.
std::optional<glm::vec3> CellCentre(int index);

}  // namespace game
