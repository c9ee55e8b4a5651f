#pragma once

#include <glm/vec2.hpp>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace game {

class Unit;

// The first merge phase's lesson: a hand wiggles over the spawn button until
// it is pressed, then slides from one unit to another until a unit is dropped
// on another cell. The start button stays hidden until both are done; the
// progress is stored, so a restart resumes at the unfinished step. It only
// watches the pointer: the purchase and the drop are the board's own.
class TutorialController : public engine::Component {
public:
    // "Tutorial_Done": 0 nothing done, 1 the spawn step done, 2 finished.
    static constexpr int kSpawnDone = 1;
    static constexpr int kFinished = 2;

    void SpawnTutorial();
    void MergeHandMove();
    void MergeTutorial();

    engine::RectTransform* Hand() const { return _spawnTutoHand.Get(); }
    // Whether the hand slides between two units (else it points at the button).
    bool IsDragHint() const { return _dragHint; }

protected:
    void Start() override;
    void Update() override;
    // Gone before finishing (the player left for the lobby): its hand goes
    // with it and the spawn button buys again.
    void OnDestroy() override;

private:
    engine::Routine Setup();
    void PointAtSpawnButton();
    // The spawn button's ordinary purchase, in place of this controller.
    void RewireSpawnButton();
    // A screen point (y down) as an anchored position on the game screen.
    glm::vec2 ToScreenUnits(glm::vec2 screenPx) const;

    engine::Ref<engine::RectTransform> _spawnTutoHand;
    engine::Ref<engine::GameObject> _startBtn;
    engine::Tween _tutoTw;
    engine::Ref<Unit> _selectedUnit;
    int _pickedIndex = -1;
    engine::Ref<engine::Button> _spawnBtn;
    float _offset = 1.0f;
    bool _dragHint = false;
    bool _ready = false;
    // The spawn button calls this controller until the spawn step is done.
    bool _spawnBtnWired = false;
};

}  // namespace game
