#pragma once

#include "engine/scene/component.h"

namespace engine {

// Marks the colliders of its own object as moving. Trigger contacts are only
// sought between a moving collider and another one, so the many fixed lane
// objects never test against each other. Bodies are kinematic: game code
// moves them through their transform; nothing is simulated.
class Rigidbody final : public Component {
protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
