#include "game/board/board_scene.h"

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "game/board/grid_zone.h"
#include "game/board/input_manager.h"

namespace game {

void BuildBoardScene() {
    // Flat on the ground: the plate's local y runs along the board's rows.
    // Lifted off the lane's floor, whose top is at 0: in one plane the depth
    // test would decide between them pixel by pixel on rounding, in stripes.
    // A hundredth is many depth steps from every camera and under a pixel.
    engine::GameObject& zone = engine::GameObject::Create("GridZone");
    zone.GetTransform().SetPosition({0.0f, 0.01f, 0.0f});
    zone.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    // Off until the stage's lay-out gives it its plate: a sprite renderer
    // without a sprite draws a white square, there on the lane in the lobby.
    auto& plate = zone.AddComponent<engine::SpriteRenderer>();
    plate.sortingOrder = 1;
    plate.SetEnabled(false);
    engine::GameObject& dark = engine::GameObject::Create("BlackFloor", &zone.GetTransform());
    // Solid and a little below the tiles (local +z is world down here), so
    // that the see-through tile plate always draws over it.
    dark.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.03f});
    dark.AddComponent<engine::MeshRenderer>("BlackFloor", "White");
    // Reads its renderer and its plate: made last.
    zone.AddComponent<GridZone>();

    // Covers the five-row board and the bin beyond it with room around, so
    // that a drag follows the finger anywhere near the board.
    engine::GameObject& plane = engine::GameObject::Create("DragPlane");
    plane.SetLayer(InputManager::kPlaneLayer);
    auto& collider = plane.AddComponent<engine::BoxCollider>();
    collider.SetSize({14.0f, 0.02f, 16.0f});
    collider.SetCenter({0.0f, 0.0f, 0.5f});
}

}  // namespace game
