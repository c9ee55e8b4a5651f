#pragma once

#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace game {

// A wood pickup: its model (child 0) spins in its slot until a running unit
// touches it, then it flies to the wood bank. Wood from a reward chest and
// the pieces flying into the camp use the same template.
class Wood final : public engine::Component {
public:
    int SpawnIndex = -1;  // token index of its "W", -1 for chest wood

    void SetWoodValue(int value);
    int GetWoodValue() const { return _value; }
    void StartRotTween();
    void StopRotTween();
    void Reset() { StopRotTween(); }

    // The flight to the bank of a touched piece; landing it early runs its
    // landing now, so that a piece handed back mid-flight carries none.
    void SetFlight(engine::Tween flight) { _flyTw = flight; }
    void EndFlight() { _flyTw = {}; }
    bool IsFlying() const { return _flyTw.IsActive(); }
    void LandNow();

    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Find();

    int _value = 0;
    engine::Tween _rotTw;
    engine::Tween _flyTw;
    engine::Ref<engine::BoxCollider> _myCol;
    engine::Ref<engine::Transform> _woodTr;
    bool _isSetting = false;
};

// A box pickup: touched, it rises spinning and becomes a box on the board
// (or a reserve box when the board is full).
class Item final : public engine::Component {
public:
    int SpawnIndex = 0;

    void GetAction();
    void Clear();
    bool IsTouched() const { return _isTouch; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool _isTouch = false;
    engine::Sequence _getSeq;
};

}  // namespace game
