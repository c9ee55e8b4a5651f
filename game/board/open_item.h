#pragma once

#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "game/core/define.h"

namespace game {

// A box on the board. A tap turns it into a unit: a normal box of a level
// from the spawn level up to half the highest level, a purple one of the
// highest levels reached.
class OpenItem : public engine::Component {
public:
    int GridIndex = 0;

    // The unit level a box of `type` gives with highest level `highLevel`
    // (unit level + 1, as stored) and spawn level `spawnLevel`.
    static int DrawLevel(Define::ItemType type, int highLevel, int spawnLevel);

    // Sets the kind and the two parts' materials.
    void SetItemData(Define::ItemType type);
    Define::ItemType Type() const { return _myType; }
    // Turns the box into a unit in its cell; the caller has cleared the cell.
    void Open();
    // Releases the box's object at once.
    void Destroy();

protected:
    // Every activation pops the box up, also when the pool hands it out again.
    void OnEnable() override;

private:
    Define::ItemType _myType = Define::ItemType::Normal;
    engine::Ref<engine::MeshRenderer> _myMR1;
    engine::Ref<engine::MeshRenderer> _myMR2;
    engine::Tween _scaleTw;
    bool _isSetting = false;
    bool _hasPopped = false;
};

}  // namespace game
