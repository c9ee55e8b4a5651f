/*
 * Runs a box from its pop-up animation to the unit it turns into. SetItemData chooses the kind,
 * which sets both the materials and the level drawn in Open. The object is pooled, so activation
 * and setup have to cope with state left from earlier use.
 */
#include "game/board/open_item.h"

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/board/unit_manager.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/sound.h"
#include "game/data/data_manager.h"
#include "game/core/game_flow.h"

namespace game {
// With highLevel 10 and spawnLevel 2, a purple box gives 8 and a normal one 2 to 5. A purple box
// at highLevel 1 would give -1, which is raised to 0.
int OpenItem::DrawLevel(Define::ItemType type, int highLevel, int spawnLevel) {
    // Integer draws exclude their upper bound, and an empty range gives its
    // lower bound: a normal box past its range gives the spawn level.
    const int level = type == Define::ItemType::Purple
                          ? engine::Random::Range(highLevel - 2, highLevel - 1)
                          : engine::Random::Range(spawnLevel, highLevel / 2 + 1);
    return level < 0 ? 0 : level;
}

void OpenItem::SetItemData(Define::ItemType type) {
    // The part lookup is done once; the materials are set on every call, as a reused box may
    // change kind.
    if (!_isSetting) {
        _myMR1 = Util::ChildComponent<engine::MeshRenderer>(&GetTransform(), 0);
        _myMR2 = Util::ChildComponent<engine::MeshRenderer>(&GetTransform(), 1);
        _isSetting = true;
    }
    _myType = type;
    const bool purple = type == Define::ItemType::Purple;
    if (engine::MeshRenderer* part = _myMR1.Get()) part->SetMaterial(purple ? "Item3" : "Item1");
    if (engine::MeshRenderer* part = _myMR2.Get()) part->SetMaterial(purple ? "Item4" : "Item2");
}

void OpenItem::OnEnable() {
    engine::Transform& transform = GetTransform();
    // The first activation starts from the template's zero scale. Later ones find the scale the
    // last tween left, so that tween is stopped and the scale reset.
    if (_hasPopped) {
        _scaleTw.Kill();
        transform.SetLocalScale(glm::vec3(0.0f));
    }
    _hasPopped = true;
    _scaleTw = engine::Tweens::Scale(transform, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
}

void OpenItem::Open() {
    Managers::Sound().Play("NewLevelPopup", 0.6f);
    const GameFlow* flow = Managers::Flow();
    const int level = DrawLevel(_myType, Managers::Data().GetHighLevel(), flow != nullptr ? flow->SpawnUnitLevel() : 0);
    if (UnitManager* roster = Managers::UnitMan()) roster->SpawnUnit(GridIndex, level, false);
    // Comes last because the spawn still needs this box's GridIndex.
    Destroy();
}

void OpenItem::Destroy() { Managers::Resource().Destroy(&GetGameObject()); }

}  // namespace game
