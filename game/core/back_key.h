#pragma once

#include "engine/scene/component.h"

namespace game {

// Escape is the phone's back button: each press closes what the back button
// would close (UIManager::PressBack), and does nothing elsewhere.
class BackKey final : public engine::Component {
public:
    static constexpr const char* kKey = "Escape";

protected:
    void Update() override;
};

}  // namespace game
