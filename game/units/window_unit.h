#pragma once

#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/data/board_access.h"

namespace game {

// A display-only soldier of a given level (previews and popups): a body with
// hat, weapon and cloak holders whose meshes follow the level.
class WindowUnit : public engine::Component, public LevelLook {
public:
    // Levels above this one all look like it.
    static constexpr int kLastLook = 15;

    // The holders, as the template that carries the unit wires them.
    void SetHolders(engine::MeshRenderer* skin, engine::MeshRenderer* weapon,
                    engine::MeshRenderer* hat, engine::MeshRenderer* cloak);

    void Setting(int level) override;

    // The look of a level, shared by every unit model: a hat from level 1 on,
    // the weapon of the level, and a cloak at levels 4 and 9 only.
    static void ApplyLook(int level, engine::MeshRenderer* hat, engine::MeshRenderer* weapon,
                          engine::MeshRenderer* cloak);

    engine::MeshRenderer* Skin() const { return _skinMR.Get(); }
    engine::MeshRenderer* Weapon() const { return _weaponsMF.Get(); }
    engine::MeshRenderer* Hat() const { return _hatMF.Get(); }
    engine::MeshRenderer* Cloak() const { return _cloak.Get(); }

private:
    engine::Ref<engine::MeshRenderer> _skinMR;
    engine::Ref<engine::MeshRenderer> _weaponsMF;
    engine::Ref<engine::MeshRenderer> _hatMF;
    engine::Ref<engine::MeshRenderer> _cloak;
};

}  // namespace game
