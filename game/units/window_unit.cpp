/*
 * Turns a level into the meshes of a soldier model. SetHolders stores the holders, Setting hands
 * three of them to the static ApplyLook, and ShowMesh loads and swaps the mesh of one holder; the
 * skin holder is stored but not changed by a level. A null holder is skipped, so a model may lack
 * a part.
 */
#include "game/units/window_unit.h"

#include <algorithm>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"
#include "engine/scene/game_object.h"
#include "game/core/managers.h"
#include "game/core/resources.h"

namespace game {
namespace {

void ShowMesh(engine::MeshRenderer* holder, bool shown, const std::string& mesh) {
    if (holder == nullptr) return;
    holder->GetGameObject().SetActive(shown);
    engine::EnsureRenderAssetLoaders();
    holder->SetMesh(Managers::Resource().Load<engine::Mesh>(mesh));
}

}  // namespace

void WindowUnit::SetHolders(engine::MeshRenderer* skin, engine::MeshRenderer* weapon,
                            engine::MeshRenderer* hat, engine::MeshRenderer* cloak) {
    _skinMR = skin;
    _weaponsMF = weapon;
    _hatMF = hat;
    _cloak = cloak;
}

void WindowUnit::Setting(int level) { ApplyLook(level, _hatMF.Get(), _weaponsMF.Get(), _cloak.Get()); }

void WindowUnit::ApplyLook(int level, engine::MeshRenderer* hat, engine::MeshRenderer* weapon,
                           engine::MeshRenderer* cloak) {
    // Level 20 loads Hat_15 and Weapon_15, and a negative level loads the meshes numbered 0 with
    // the hat hidden.
    const int look = std::clamp(level, 0, kLastLook);
    // Level 0 loads its hat too, into the hidden holder.
    ShowMesh(hat, level > 0, "Hat_" + std::to_string(look));
    ShowMesh(weapon, true, "Weapon_" + std::to_string(look));
    if (level == 4 || level == 9) {
        ShowMesh(cloak, true, "Cloak_" + std::to_string(level));
    } else if (cloak != nullptr) {
        cloak->GetGameObject().SetActive(false);
    }
}

}  // namespace game
