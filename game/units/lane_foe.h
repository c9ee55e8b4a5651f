#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace game {

// What a running unit strikes on the lane: an enemy, a caged ally or a boss.
class LaneFoe : public engine::Component {
public:
    // True when `damage` finishes it, in which case it is defeated at once.
    virtual bool IsOneKill(std::uint64_t damage) = 0;
    virtual void Hit(std::uint64_t damage) = 0;
    virtual std::uint64_t GetHP() const = 0;
    virtual bool IsActive() const = 0;
    // A defeated boss strikes no one back.
    virtual bool IsBoss() const { return false; }
};

// A charge on the lane that the unit finding it sets off.
class LaneCharge : public engine::Component {
public:
    virtual void Boom() = 0;
};

}  // namespace game
