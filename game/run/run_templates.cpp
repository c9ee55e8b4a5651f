/*
 * Builds the objects of the run in code: a builder receives a root object and adds the behaviour,
 * collider, meshes and sprites it needs. RegisterRunTemplates files the builders under names,
 * which StageManager and ParticleManager later pass to Instantiate, so a name changed here must
 * change there too. The order of children matters as well, because some behaviours fetch a child
 * by its index.
 */
#include "game/run/run_templates.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/resource/resources.h"
#include "game/units/window_unit.h"
#include "game/core/define.h"
#include "game/run/camp_manager.h"
#include "game/run/enemy.h"
#include "game/run/hazards.h"
#include "game/run/pickups.h"
#include "game/units/lane_layers.h"
#include "game/run/stage_manager.h"
#include "game/run/wood_manager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::MeshRenderer;

// Children are numbered in the order of these calls, so swapping two calls in a builder can change
// which part a behaviour finds. The position is relative to the parent.
GameObject& Child(GameObject& parent, const char* name, const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject& child = GameObject::Create(name, &parent.GetTransform());
    child.GetTransform().SetLocalPosition(position);
    return child;
}

// An empty mesh name makes a holder whose mesh the behaviour sets later.
MeshRenderer& MeshChild(GameObject& parent, const char* name, const std::string& mesh,
                        const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject& child = Child(parent, name, position);
    if (!mesh.empty()) return child.AddComponent<MeshRenderer>(mesh, "White");
    auto& holder = child.AddComponent<MeshRenderer>();
    holder.SetMaterial("White");
    return holder;
}

// The centre sits at half the height, so the box stands on the root's origin: a height of 1.4 puts
// the centre at 0.7 and spans y 0 to 1.4.
engine::BoxCollider& Box(GameObject& root, const glm::vec3& size, bool trigger) {
    auto& collider = root.AddComponent<engine::BoxCollider>();
    collider.SetSize(size);
    collider.SetCenter({0.0f, size.y / 2, 0.0f});
    collider.isTrigger = trigger;
    return collider;
}

// The frame (child 2) with its fill (child 0), hidden until the first hit.
void HpBar(GameObject& root, float y, float width) {
    // Frame and fill both hang from the bar's left edge: sprites are drawn
    // farthest origin first, so the fill, a little nearer the cameras behind
    // the lane, always comes after its frame.
    GameObject& frame = Child(root, "HPBar", {-width / 2, y, -0.2f});
    auto& back = frame.AddComponent<engine::SpriteRenderer>();
    back.pivot = {0.0f, 0.5f};
    back.color = {0.12f, 0.12f, 0.15f, 1.0f};
    // Stretched rightwards from the left pivot: a width of 3 runs from x -1.5 to 1.5, centred on
    // the root. The fill inherits this scale, so its own x scale is a fraction of the bar,
    // whatever the width.
    frame.GetTransform().SetLocalScale({width, 0.16f, 1.0f});
    // Its x scale is the fill, grown from the frame's left edge.
    GameObject& fill = Child(frame, "Fill", {0.0f, 0.0f, -0.01f});
    auto& bar = fill.AddComponent<engine::SpriteRenderer>();
    bar.pivot = {0.0f, 0.5f};
    bar.color = {0.0f, 1.0f, 0.0f, 1.0f};
    bar.sortingOrder = 1;
    frame.SetActive(false);
}

void IdleAnimator(GameObject& root) {
    root.AddComponent<engine::Animator>().AddState({.name = "Idle", .duration = 1.0f, .loop = true});
}

// Body, shield and bar must keep this order, since the bar is expected as child 2. The shield
// holder starts without a mesh, and Enemy gets a pointer to it.
void BuildEnemy(GameObject& root) {
    root.SetLayer(kEnemyLayer);
    auto& enemy = root.AddComponent<Enemy>();
    IdleAnimator(root);
    Box(root, {0.8f, 1.4f, 0.8f}, false);
    MeshChild(root, "Body", "EnemyBody");
    enemy.SetShieldHolder(&MeshChild(root, "Shield", ""));
    HpBar(root, 1.55f, 0.8f);
}

// Cage and soldier are children 0 and 1, which keeps the bar at child 2. The soldier's parts hang
// from the soldier, so they turn with it and leave the root's numbering alone.
void BuildAgent(GameObject& root) {
    root.SetLayer(kEnemyLayer);
    root.AddComponent<Agent>();
    IdleAnimator(root);
    Box(root, {0.9f, 1.4f, 0.9f}, false);
    MeshChild(root, "Cage", "Cage");
    GameObject& soldier = Child(root, "WindowUnit");
    soldier.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto& model = soldier.AddComponent<WindowUnit>();
    MeshRenderer& skin = MeshChild(soldier, "Body", "UnitBody");
    MeshRenderer& weapon = MeshChild(soldier, "Weapon", "");
    MeshRenderer& hat = MeshChild(soldier, "Hat", "");
    MeshRenderer& cloak = MeshChild(soldier, "Cloak", "");
    model.SetHolders(&skin, &weapon, &hat, &cloak);
    HpBar(root, 1.7f, 0.8f);
}

// The number picks only the name of the body mesh; collider, crown height and bar are the same for
// each boss. The crown is a bare transform that also keeps the bar at child 2.
void BuildBoss(GameObject& root, int n) {
    root.SetLayer(kEnemyLayer);
    root.AddComponent<Boss>();
    IdleAnimator(root);
    // Wide enough that every column of the army runs into it.
    Box(root, {4.6f, 3.0f, 1.4f}, false);
    MeshChild(root, "Body", "Boss_" + std::to_string(n));
    Child(root, "Crown", {0.0f, 3.6f, 0.0f});
    HpBar(root, 4.0f, 3.0f);
}

// The model has to be the first child: Wood::Find takes child 0 as the part to spin, while the
// trigger box on the root stays still.
void BuildWood(GameObject& root) {
    root.AddComponent<Wood>();
    MeshChild(root, "Model", "Wood", {0.0f, 0.15f, 0.0f});
    Box(root, {0.6f, 0.8f, 0.6f}, true);
}

void BuildItem(GameObject& root) {
    root.AddComponent<Item>();
    MeshChild(root, "Model", "LaneBox");
    Box(root, {0.6f, 0.8f, 0.6f}, true);
}

// Shares the opponents' layer and has a solid box, so the layer alone doesn't tell it from an
// enemy; StageManager recognises it by its TNT component.
void BuildTnt(GameObject& root) {
    root.SetLayer(kEnemyLayer);
    root.AddComponent<TNT>();
    MeshChild(root, "Model", "TNT");
    Box(root, {0.6f, 0.8f, 0.6f}, false);
}

void BuildChest(GameObject& root) {
    root.AddComponent<RewardChest>();
    MeshChild(root, "Base", "ChestBase");
    // The lid's origin lies 0.3 up the lane, half the 0.6 depth of the box, so turning the lid
    // swings it about the far edge.
    MeshChild(root, "Lid", "ChestLid", {0.0f, 0.45f, 0.3f});
    Box(root, {0.8f, 1.0f, 0.6f}, true);
}

void BuildWoodButton(GameObject& root) {
    root.GetTransform().SetPosition({1.5f, 0.1f, -23.0f});
    // With this tilt local -z points up and back toward the cameras, so the small negative z
    // offsets of count, mark and icon lift them off the face.
    root.GetTransform().SetEulerAngles({60.0f, 0.0f, 0.0f});
    GameObject& face = Child(root, "Face", {0.0f, 0.25f, 0.0f});
    // The face's colour is in its art: its tint is white, where the press
    // and release tweens end.
    face.AddComponent<engine::SpriteRenderer>("WoodButtonFace");
    face.GetTransform().SetLocalScale(glm::vec3(0.5f));
    // The count keeps right of the log icon: ten digits shrink to fit.
    GameObject& count = Child(root, "Count", {0.18f, 0.25f, -0.05f});
    auto& text = count.AddComponent<engine::TextMesh>("0", 0.45f, glm::vec4(0.25f, 0.15f, 0.05f, 1.0f));
    text.maxWidth = 0.96f;
    text.minFontSize = 0.14f;
    GameObject& mark = Child(root, "FeelMark", {0.6f, 0.75f, -0.06f});
    mark.AddComponent<MeshRenderer>("FeelMark", "White");
    mark.SetActive(false);
    MeshChild(root, "Icon", "Wood", {-0.5f, 0.25f, -0.1f}).GetTransform().SetLocalScale(glm::vec3(0.32f));
    Box(root, {1.4f, 0.9f, 0.3f}, false);
    root.AddComponent<WoodButton>();
}

void BuildCountSet(GameObject& root) {
    root.GetTransform().SetPosition({-1.5f, 0.9f, -23.0f});
    root.GetTransform().SetEulerAngles({60.0f, 0.0f, 0.0f});
    GameObject& plate = Child(root, "Plate");
    auto& back = plate.AddComponent<engine::SpriteRenderer>();
    back.color = {0.15f, 0.2f, 0.28f, 0.85f};
    // Only the plate is scaled; icon and count are its siblings, so this stretch doesn't distort
    // them.
    plate.GetTransform().SetLocalScale({1.5f, 0.7f, 1.0f});
    MeshChild(root, "Icon", "Wood", {-0.5f, -0.1f, -0.1f}).GetTransform().SetLocalScale(glm::vec3(0.45f));
    GameObject& count = Child(root, "Count", {0.22f, 0.0f, -0.05f});
    auto& text = count.AddComponent<engine::TextMesh>("20", 0.4f, glm::vec4(1.0f));
    text.maxWidth = 0.92f;
    text.minFontSize = 0.2f;
}

void BuildCamp(GameObject& root) {
    root.AddComponent<MeshRenderer>("Camp_0", "White");
    root.AddComponent<Camp>();
}

void BuildCampField(GameObject& root) { root.AddComponent<MeshRenderer>("CampField", "White"); }

void BuildGoalLine(GameObject& root) { root.AddComponent<MeshRenderer>("GoalLine", "White"); }

struct EffectLook {
    glm::vec4 color;
    int count;
    float speed;
    float size;
    float duration;
    float gravity;
};

// Each row follows the field order of EffectLook: TNTEffect has count 30, speed 5, size 0.32,
// duration 0.6 and gravity -3. A type without a case gets the small white look at the end.
EffectLook LookOf(Define::EffectType type) {
    using E = Define::EffectType;
    switch (type) {
        case E::EnemyDie0: return {{0.55f, 0.85f, 0.3f, 1}, 16, 3.0f, 0.22f, 0.5f, -6.0f};
        case E::EnemyDie1: return {{0.6f, 0.75f, 1.0f, 1}, 18, 3.2f, 0.22f, 0.5f, -6.0f};
        case E::EnemyDie2: return {{0.85f, 0.4f, 1.0f, 1}, 20, 3.4f, 0.24f, 0.55f, -6.0f};
        case E::EnemyHit0: return {{1.0f, 0.95f, 0.6f, 1}, 6, 1.5f, 0.12f, 0.2f, 0.0f};
        case E::EnemyHit1: return {{0.7f, 0.9f, 1.0f, 1}, 6, 1.5f, 0.12f, 0.2f, 0.0f};
        case E::EnemyHit2: return {{1.0f, 0.6f, 1.0f, 1}, 6, 1.5f, 0.12f, 0.2f, 0.0f};
        case E::UnitDie: return {{0.35f, 0.45f, 0.9f, 1}, 14, 2.5f, 0.2f, 0.5f, -5.0f};
        case E::UnitSpawn: return {{1.0f, 1.0f, 1.0f, 1}, 12, 2.0f, 0.16f, 0.4f, 0.0f};
        case E::UnitMerge: return {{1.0f, 0.9f, 0.4f, 1}, 12, 2.0f, 0.16f, 0.4f, 0.0f};
        case E::GetReward: return {{1.0f, 0.84f, 0.2f, 1}, 24, 3.0f, 0.2f, 0.7f, -4.0f};
        case E::GetItem: return {{0.4f, 0.7f, 1.0f, 1}, 16, 2.5f, 0.18f, 0.5f, 0.0f};
        case E::FirstMergeEffect: return {{1.0f, 0.95f, 0.5f, 1}, 20, 2.5f, 0.2f, 0.5f, 0.0f};
        case E::Spark: return {{1.0f, 1.0f, 0.8f, 1}, 8, 4.0f, 0.08f, 0.18f, 0.0f};
        case E::TNTEffect: return {{1.0f, 0.45f, 0.1f, 1}, 30, 5.0f, 0.32f, 0.6f, -3.0f};
        case E::CampSpawn: return {{1.0f, 0.95f, 0.7f, 1}, 32, 3.5f, 0.26f, 0.8f, -2.0f};
    }
    return {{1, 1, 1, 1}, 8, 2.0f, 0.15f, 0.4f, 0.0f};
}

void RegisterEffect(Define::EffectType type) {
    const EffectLook look = LookOf(type);
    // Define::Name gives the same string that ParticleManager::GetEffect instantiates. The builder
    // is kept after this function returns, so it holds its own copy of the look.
    engine::Resources::RegisterTemplate({
        .name = std::string(Define::Name(type)),
        .poolable = false,
        .build =
            [look](GameObject& root) {
                auto& effect = root.AddComponent<engine::ParticleEffect>();
                effect.color = look.color;
                effect.count = look.count;
                effect.speed = look.speed;
                effect.size = look.size;
                effect.duration = look.duration;
                effect.gravity = look.gravity;
            },
    });
}

void Register(const char* name, bool poolable, void (*build)(GameObject&)) {
    engine::Resources::RegisterTemplate({.name = name, .poolable = poolable, .build = build});
}

}  // namespace

// Must run before StageManager builds a lane: designed stages load through the loader registered
// here, and lane objects are instantiated by these names.
void RegisterRunTemplates() {
    RegisterStageDataLoader();
    Register("Enemy", false, &BuildEnemy);
    Register("Agent", false, &BuildAgent);
    for (int n = 1; n <= 6; ++n) {
        // SpawnBoss asks for "Boss_" plus the saved BossLevel, and these names cover 1 to 6. Each
        // builder copies n, because a reference would outlive the loop variable.
        engine::Resources::RegisterTemplate({
            .name = "Boss_" + std::to_string(n),
            .poolable = false,
            .build = [n](GameObject& root) { BuildBoss(root, n); },
        });
    }
    // Wood alone is poolable here: ClearStage hands pieces to WoodManager::ReturnWood, where it
    // destroys the other lane objects.
    Register("Wood", true, &BuildWood);
    Register("Item", false, &BuildItem);
    Register("TNT", false, &BuildTnt);
    Register("RewardChest", false, &BuildChest);
    Register("GoalLine", false, &BuildGoalLine);
    Register("WoodButton", false, &BuildWoodButton);
    Register("CampWoodCountSet", false, &BuildCountSet);
    Register("Camp", false, &BuildCamp);
    Register("CampField", false, &BuildCampField);
    // The board registers the effects of its own moments.
    using E = Define::EffectType;
    // Walks the enum by number, which relies on values without gaps from 0 to CampSpawn; a type
    // declared after CampSpawn wouldn't be reached.
    for (int type = 0; type <= static_cast<int>(E::CampSpawn); ++type) {
        const auto effect = static_cast<E>(type);
        if (effect == E::UnitSpawn || effect == E::FirstMergeEffect || effect == E::GetReward) continue;
        RegisterEffect(effect);
    }
}

}  // namespace game
