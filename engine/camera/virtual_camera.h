#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {

// The steps a virtual camera runs each frame, in this order.
enum class CameraStage {
    Body,      // position: the follow target plus the offset, or the camera's own
    Aim,       // rotation: the camera's own
    Noise,     // nothing yet; kept so hooks see the full pipeline
    Finalize,  // the state is complete
};

// What a virtual camera hands to the brain: the pose and lens to show.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

class VirtualCamera;

// A hook on a virtual camera's object, called after each stage of that
// camera's pipeline; it may change the state (e.g. pin the computed position).
class VirtualCameraExtension : public Component {
public:
    virtual void PostPipelineStage(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                   float deltaTime) = 0;
};

// A camera placement the brain on the main camera can show. Of the active
// ones, the one activated most recently is live.
class VirtualCamera final : public Component {
public:
    // With a target, the camera sits at target position + followOffset (world
    // axes); without one it stays where its transform is.
    Ref<Transform> follow;
    glm::vec3 followOffset{0.0f, 0.0f, -10.0f};
    // Seconds to close most of the gap to the target per axis; 0 is rigid.
    glm::vec3 damping{0.0f};
    float fieldOfView = 60.0f;

    // Runs the pipeline for this frame and moves the camera's transform to
    // the result. The brain calls it for the live camera and one blending out.
    const CameraState& UpdateState(float deltaTime);
    const CameraState& State() const { return _state; }
    // The next update places the camera without damping.
    void Snap() { _hasState = false; }

    // Orders activations: larger is more recent.
    std::uint64_t ActivationStamp() const { return _activation; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RunHooks(const std::vector<VirtualCameraExtension*>& hooks, CameraStage stage, CameraState& state,
                  float deltaTime);

    CameraState _state;
    bool _hasState = false;
    std::uint64_t _activation = 0;
};

}  // namespace engine
