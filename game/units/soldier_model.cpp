#include "game/units/soldier_model.h"

namespace game {
namespace {

// A soldier of the art stands about 1.5 units tall; on the board it stands
// on a cell of one unit.
constexpr float kModelScale = 0.8f;

engine::MeshRenderer* Holder(engine::GameObject& model, const char* name, const char* mesh) {
    engine::GameObject& go = engine::GameObject::Create(name, &model.GetTransform());
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    if (mesh != nullptr) renderer.SetMesh(mesh);
    renderer.SetMaterial("White");
    return &renderer;
}

}  // namespace

SoldierHolders BuildSoldier(engine::GameObject& root) {
    engine::GameObject& model = engine::GameObject::Create("Model", &root.GetTransform());
    model.GetTransform().SetLocalScale(glm::vec3(kModelScale));
    SoldierHolders holders;
    holders.body = Holder(model, "Body", "UnitBody");
    holders.hat = Holder(model, "Hat", nullptr);
    holders.weapon = Holder(model, "Weapon", nullptr);
    holders.cloak = Holder(model, "Cloak", nullptr);
    holders.cloak->GetGameObject().SetActive(false);
    return holders;
}

}  // namespace game
