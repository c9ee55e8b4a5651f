/*
 * Builds the merge board's objects in code and registers each recipe under the name it is later
 * instantiated by. A builder gets a root object, hangs meshes, labels and colliders on it and adds
 * the behaviour component. The order of children matters: MergeGrid, OpenItem and RewardedItem
 * find their parts by child index, so a child inserted before those parts would be taken for one
 * of them. RegisterBoardTemplates has to run before the first of these names is instantiated.
 */
#include "game/board/board_templates.h"

#include "engine/anim/particle_effect.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/resource/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/board/grid_manager.h"
#include "game/board/merge_grid.h"
#include "game/board/open_item.h"
#include "game/board/rewarded_item.h"
#include "game/board/tutorial_controller.h"
#include "game/board/waste_basket.h"

namespace game {
namespace {

// Labels lean back towards the merge camera.
constexpr glm::vec3 kLabelTilt{50.0f, 0.0f, 0.0f};

engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.GetTransform());
}

engine::MeshRenderer& Mesh(engine::GameObject& go, const char* mesh, const char* material = "White") {
    return go.AddComponent<engine::MeshRenderer>(mesh, material);
}

// Sets the object's layer along with a box in its local space. InputManager finds cells and the
// bin through that layer's ray mask, so on another layer the object could not be picked or dropped
// on.
void BoxCollider(engine::GameObject& go, int layer, glm::vec3 size, glm::vec3 center) {
    go.SetLayer(layer);
    auto& collider = go.AddComponent<engine::BoxCollider>();
    collider.SetSize(size);
    collider.SetCenter(center);
}

void BuildCell(engine::GameObject& root) {
    // One unit square matches the one-unit spacing of CellPosition, so neighbouring colliders meet
    // without gaps. The box spans y -0.1 to 0.1.
    BoxCollider(root, GridManager::kCellLayer, {1.0f, 0.2f, 1.0f}, {0.0f, 0.0f, 0.0f});
    root.AddComponent<MergeGrid>();
    // The level label on the cell's near left corner, facing the merge
    // camera, outlined and drawn over the world: the units of the row in
    // front would hide it otherwise. Four digits shrink to the cell's corner.
    engine::GameObject& label = Child(root, "LevelText");
    label.GetTransform().SetLocalPosition({-0.3f, 0.2f, -0.3f});
    label.GetTransform().SetLocalEulerAngles({50.0f, 0.0f, 0.0f});
    // The text is only a start value: MergeGrid::SetUnit writes the unit's level plus one.
    auto& text = label.AddComponent<engine::TextMesh>("1", 0.36f, glm::vec4(1.0f));
    text.outline = 0.035f;
    text.outlineColor = {0.16f, 0.13f, 0.3f, 1.0f};
    text.onTop = true;
    text.maxWidth = 0.5f;
    text.minFontSize = 0.22f;
    // Hidden until a unit sits in the cell. The label has to stay child 0 and the select floor
    // child 1, as MergeGrid::Setting reads them.
    label.SetActive(false);
    engine::GameObject& floor = Child(root, "SelectFloor");
    floor.GetTransform().SetLocalPosition({0.0f, 0.02f, 0.0f});
    Mesh(floor, "SelectFloor");
    floor.SetActive(false);
}

void BuildBox(engine::GameObject& root) {
    // OpenItem::OnEnable grows the box to scale 1 but does not set the starting scale on the first
    // activation, so the template has to begin at zero.
    root.GetTransform().SetLocalScale(glm::vec3(0.0f));
    // Body is child 0 and lid child 1: SetItemData replaces their default White material by these
    // indices.
    Mesh(Child(root, "Body"), "BoxBody");
    Mesh(Child(root, "Lid"), "BoxLid");
    root.AddComponent<OpenItem>();
}

void BuildRewardedBox(engine::GameObject& root) {
    // Created first because RewardedItem::Awake takes its label from child 0. The countdown
    // overwrites the 5.
    engine::GameObject& label = Child(root, "CountText");
    label.GetTransform().SetLocalPosition({0.0f, 1.15f, 0.0f});
    label.GetTransform().SetLocalEulerAngles(kLabelTilt);
    label.AddComponent<engine::TextMesh>("5", 0.55f, glm::vec4(1.0f, 0.97f, 0.6f, 1.0f));
    Mesh(Child(root, "Box"), "RewardedBox");
    // The mark the screen's video buttons carry: this box opens with a video.
    engine::GameObject& badge = Child(root, "VideoBadge");
    badge.GetTransform().SetLocalPosition({0.0f, 0.7f, -0.45f});
    badge.GetTransform().SetLocalEulerAngles(kLabelTilt);
    badge.GetTransform().SetLocalScale(glm::vec3(0.42f));
    badge.AddComponent<engine::SpriteRenderer>("UICircle").color = {0.36f, 0.82f, 0.27f, 1.0f};
    engine::GameObject& icon = Child(badge, "Icon");
    // Moved along the badge's own z so that the icon does not lie in the disc's plane. Its 0.75
    // scale multiplies the badge's 0.42, about 0.32 in the root's units.
    icon.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.01f});
    icon.GetTransform().SetLocalScale(glm::vec3(0.75f));
    icon.AddComponent<engine::SpriteRenderer>("IconVideo");
    root.AddComponent<RewardedItem>().MyType = RewardedItem::RVType::Box;
}

void BuildWasteBasket(engine::GameObject& root) {
    // Shares the cells' layer so that a single ray in InputManager::Drop finds either a cell or
    // the bin. The box spans y 0 to 0.6, so it stands on the plane of the cells.
    BoxCollider(root, GridManager::kCellLayer, {1.0f, 0.6f, 1.0f}, {0.0f, 0.3f, 0.0f});
    Mesh(Child(root, "Bin"), "WasteBasket");
    engine::GameObject& label = Child(root, "SellText");
    label.GetTransform().SetLocalPosition({0.0f, 0.95f, 0.0f});
    label.GetTransform().SetLocalEulerAngles(kLabelTilt);
    label.AddComponent<engine::TextMesh>("SELL", 0.28f, glm::vec4(1.0f, 0.9f, 0.9f, 1.0f));
    root.AddComponent<WasteBasket>();
}

void BuildHand(engine::GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {0.0f, 0.0f};
    // The fingertip is at the root, so the wiggle turns about it.
    engine::GameObject& picture = Child(root, "Hand");
    auto& pictureRect = picture.AddComponent<engine::RectTransform>();
    pictureRect.sizeDelta = {160.0f, 200.0f};
    pictureRect.SetAnchoredPosition({6.0f, -90.0f});
    auto& image = picture.AddComponent<engine::Image>();
    image.sprite = "TutoHand";
    // The hand shows the way without catching the finger it points for.
    image.raycastTarget = false;
}

// Makes a template with a single particle component. Colour, count and speed are captured by value
// because the builder runs after this call has returned.
engine::Template Effect(const char* name, glm::vec4 color, int count, float speed) {
    return {.name = name, .poolable = false, .build = [=](engine::GameObject& root) {
                auto& effect = root.AddComponent<engine::ParticleEffect>();
                effect.color = color;
                effect.count = count;
                effect.speed = speed;
                effect.size = 0.18f;
                effect.gravity = 3.0f;
                effect.duration = 0.7f;
            }};
}

}  // namespace

void RegisterBoardTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate({.name = "Grid", .poolable = false, .build = BuildCell});
    Resources::RegisterTemplate({.name = "OpenItem", .poolable = true, .build = BuildBox});
    Resources::RegisterTemplate({.name = "RewardedBox", .poolable = false, .build = BuildRewardedBox});
    Resources::RegisterTemplate({.name = "WasteBasket", .poolable = false, .build = BuildWasteBasket});
    Resources::RegisterTemplate({.name = "TutorialController", .poolable = false, .build = [](engine::GameObject& root) {
                                     root.AddComponent<TutorialController>();
                                 }});
    Resources::RegisterTemplate({.name = "SpawnTutoHand", .poolable = false, .build = BuildHand});
    Resources::RegisterTemplate(Effect("UnitSpawn", {1.0f, 0.95f, 0.6f, 1.0f}, 16, 2.0f));
    Resources::RegisterTemplate(Effect("FirstMergeEffect", {1.0f, 0.7f, 0.2f, 1.0f}, 24, 2.6f));
    Resources::RegisterTemplate(Effect("GetReward", {1.0f, 0.85f, 0.2f, 1.0f}, 20, 2.2f));
}

}  // namespace game
