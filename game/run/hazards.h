#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "game/units/lane_foe.h"
#include "game/units/lane_layers.h"

namespace game {

// An explosive crate. Set off by the unit that finds it ahead, it strikes
// every opponent within 1.5 of it (its own column and two on each side) with
// the largest hit there is, then switches off until a retry.
class TNT final : public LaneCharge {
public:
    void Boom() override;

private:
    engine::LayerMask _mask = kEnemyMask;
};

// One of the five chests that end the lane. The first unit to reach it opens
// it (coins, wood, one goal); every unit that reaches it leaves the run there.
class RewardChest final : public engine::Component {
public:
    void OpenChest();
    void Clear();
    bool IsOpen() const { return _isOpen; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Transform* Lid();

    engine::Ref<engine::Transform> _chestUp;
    bool _isOpen = false;
    engine::Tween _openTw;
};

}  // namespace game
