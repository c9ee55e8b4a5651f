#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace game {

// Dims a button that plays a rewarded video while no video is ready. Only
// its look changes: it stays interactable and a press still asks for the
// video, so a button made non-interactable keeps its own meaning.
class VideoButtonLook final : public engine::Component {
public:
    static constexpr glm::vec4 kDimmed{0.55f, 0.55f, 0.6f, 1.0f};
    // How often readiness is asked, in real seconds.
    static constexpr float kCheckSeconds = 0.25f;

    bool Dimmed() const { return _dimmed; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    void Apply(bool dimmed);

    float _untilCheck = 0.0f;
    bool _dimmed = false;
};

}  // namespace game
