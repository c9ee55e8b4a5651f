#pragma once

#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace game {

// The holders of a soldier's look, under its model.
struct SoldierHolders {
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* hat = nullptr;
    engine::MeshRenderer* weapon = nullptr;
    engine::MeshRenderer* cloak = nullptr;
};

// Builds a soldier under `root`: a "Model" child scaled to stand on one board
// cell, with the body and the three holders of the level look.
SoldierHolders BuildSoldier(engine::GameObject& root);

}  // namespace game
