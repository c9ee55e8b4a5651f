#pragma once

#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace game {

class WoodManager;

// The camp model of the lobby, one mesh per camp level.
class Camp final : public engine::Component {
public:
    void SetMesh(int campLevel);

private:
    engine::Ref<engine::MeshRenderer> _myMF;
    bool _isSetting = false;
};

// Builds the camp up level by level with banked wood: while the wood button
// is held, pieces fly from the bank into the camp, one at a time for the
// first second and ten at a time after; the camp's count falls as they land,
// and at zero the camp is rebuilt a level higher (after level 9, level 0).
// One instance, on the hub's host object.
class CampManager : public engine::Component {
public:
    static constexpr int kLastCampLevel = 9;
    static constexpr float kStepSeconds = 0.1f;

    void SpawnCamp();
    bool IsNextCamp(int value);
    void NextCamp();
    void StartFillWood();
    void StopFillWood();
    void CampScaleTween();
    void ViewCounting(int value);
    // Writes the bank, "CampLevel" and "WoodFillCount", and flushes.
    void SaveData();
    // Wood sent into the camp since its progress was last saved: a quit
    // before the next save gives it back, so the bank stores it meanwhile.
    int UnsavedWood() const { return _unsavedWood; }

    int CampLevel() const { return _campLevel; }
    // Wood still needed: as sent, and as landed (shown).
    int BackCount() const { return _backWoodFillCount; }
    int ViewCount() const { return _viewWoodFillCount; }
    bool IsFilling() const { return _isFilling; }
    Camp* CurrentCamp() const { return _currentCamp.Get(); }
    const engine::TextMesh* CountText() const { return _woodCountText.Get(); }

    static constexpr float kCampZ = -20.5f;

protected:
    void Awake() override;

private:
    engine::Routine WoodFillCo();
    // One step of the fill: false when the routine must end.
    bool FillStep(int value);
    void ShowCount(int count);
    // Takes `value` from the bank and flies it into the camp.
    void SendWood(WoodManager& bank, int value);

    engine::RoutineHandle _fillCo;
    int _campLevel = 0;
    int _backWoodFillCount = 20;
    int _viewWoodFillCount = 20;
    int _unsavedWood = 0;
    engine::Ref<Camp> _currentCamp;
    engine::Tween _campTw;
    engine::Tween _countTextTw;
    engine::Ref<engine::GameObject> _woodCountSet;
    engine::Ref<engine::TextMesh> _woodCountText;
    bool _isFilling = false;
    bool _inFillStep = false;
};

}  // namespace game
