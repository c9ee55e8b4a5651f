/*
 * Registers the templates from which units, their display copies and coin pop-ups are made by
 * name. Each build function fills an empty root object, and the two kinds of soldier share
 * BuildSoldier for their meshes. The running unit also gets an animator, a body and a collider.
 */
#include "game/units/unit_templates.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/text_mesh.h"
#include "engine/resource/resources.h"
#include "engine/scene/game_object.h"
#include "game/units/coin.h"
#include "game/units/lane_layers.h"
#include "game/units/soldier_model.h"
#include "game/units/unit.h"
#include "game/units/window_unit.h"

namespace game {
namespace {

// Two strikes a second: a fight reads as blows, and a stage of walls still
// plays out in under a minute.
constexpr float kAttackSeconds = 0.5f;

// The animator whose attack strikes twice a second, and the body that meets
// pickups and chests.
void AddRunningParts(engine::GameObject& root) {
    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddState({.name = "Idle", .duration = 1.0f, .loop = true});
    animator.AddState({.name = "Run", .duration = 0.4f, .loop = true});
    // With a clip of 0.5 seconds the blow lands at 0.25 and the check follows at 0.45. The check
    // must come after the blow, so that a foe defeated by it releases the unit in the same cycle.
    animator.AddState({.name = "Attack",
                       .duration = kAttackSeconds,
                       .loop = true,
                       .events = {{kAttackSeconds * 0.5f, "Attack"}, {kAttackSeconds * 0.9f, "CheckEnemy"}}});
    animator.AddState({.name = "OneKill", .duration = 0.3f, .loop = false, .events = {{0.3f, "OneKillEnd"}}});
    root.AddComponent<engine::Rigidbody>();
}

void BuildUnit(engine::GameObject& root) {
    root.SetLayer(kUnitLayer);
    auto& collider = root.AddComponent<engine::BoxCollider>();
    collider.SetSize({0.6f, 1.0f, 0.6f});
    // Half the height as the centre makes the box reach from 0 to 1 above the root.
    collider.SetCenter({0.0f, 0.5f, 0.0f});
    // These parts must sit on the root itself, because Unit::Init looks for them on its own
    // object.
    AddRunningParts(root);
    const SoldierHolders holders = BuildSoldier(root);
    root.AddComponent<Unit>().SetHolders(holders.hat, holders.weapon, holders.cloak);
}

void BuildWindowUnit(engine::GameObject& root) {
    const SoldierHolders holders = BuildSoldier(root);
    // The order here is body, weapon, hat, cloak, unlike Unit's hat, weapon, cloak. All are the
    // same pointer type, so a mix-up would still compile.
    root.AddComponent<WindowUnit>().SetHolders(holders.body, holders.weapon, holders.hat, holders.cloak);
}

void BuildCoin(engine::GameObject& root) {
    // The label must remain the first child, since Coin::Spawn finds it with GetChild(0) and
    // replaces its text.
    engine::GameObject& label = engine::GameObject::Create("Amount", &root.GetTransform());
    // Leaning back towards the merge camera, as the board's labels do.
    label.GetTransform().SetLocalEulerAngles({50.0f, 0.0f, 0.0f});
    label.AddComponent<engine::TextMesh>("+0", 2.2f, glm::vec4(1.0f, 0.85f, 0.2f, 1.0f));
    root.AddComponent<Coin>();
}

}  // namespace

void RegisterUnitTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate({.name = "Unit", .poolable = true, .build = BuildUnit});
    Resources::RegisterTemplate({.name = "WindowUnit", .poolable = false, .build = BuildWindowUnit});
    Resources::RegisterTemplate({.name = "TempItemUnit", .poolable = false, .build = [](engine::GameObject& root) {
                                     BuildWindowUnit(root);
                                     // Built like a WindowUnit but left switched off, so whoever
                                     // uses it has to activate it.
                                     root.SetActive(false);
                                 }});
    Resources::RegisterTemplate({.name = "Coin", .poolable = true, .build = BuildCoin});
}

}  // namespace game
