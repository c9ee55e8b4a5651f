/*
 * Computes where a virtual camera wants to be, for a brain to show or blend. UpdateState places it
 * by its follow target or its own transform, takes the rotation from the transform, and lets the
 * extensions adjust the state at four stages in fixed order. The result is kept for the next
 * step's damping and written back to the transform.
 */
#include "engine/camera/virtual_camera.h"

#include <cmath>

#include "engine/internal/scene/component_registry.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

std::uint64_t NextActivation() {
    thread_local std::uint64_t counter = 0;
    return ++counter;
}

float Approach(float from, float to, float damping, float deltaTime) {
    // Without damping the value jumps to its target even in a frame of no time; with damping such
    // a frame leaves it in place.
    if (damping <= 0.0f || deltaTime <= 0.0f) return damping <= 0.0f ? to : from;
    // Closes 99% of the gap in `damping` seconds, frame rate independent.
    const float kept = std::pow(0.01f, deltaTime / damping);
    // With damping 1 and a step of 0.5, a tenth of the gap is kept, so 0 moves to 9 on its way to
    // 10.
    return to + (from - to) * kept;
}

}  // namespace

void VirtualCamera::OnEnable() {
    _activation = NextActivation();
    // The next update then goes straight to the follow position instead of gliding from where the
    // camera was before it was disabled.
    _hasState = false;
    ComponentRegistry<VirtualCamera>::Add(*this);
}

void VirtualCamera::OnDisable() { ComponentRegistry<VirtualCamera>::Remove(*this); }

void VirtualCamera::RunHooks(const std::vector<VirtualCameraExtension*>& hooks, CameraStage stage, CameraState& state,
                             float deltaTime) {
    for (VirtualCameraExtension* hook : hooks) {
        if (hook->IsActiveAndEnabled()) hook->PostPipelineStage(*this, stage, state, deltaTime);
    }
}

const CameraState& VirtualCamera::UpdateState(float deltaTime) {
    Transform& transform = GetTransform();
    // Looked up once for the four stages: an extension lives to the end of the frame.
    const std::vector<VirtualCameraExtension*> hooks = GetGameObject().GetComponents<VirtualCameraExtension>();
    CameraState state = _state;
    state.fieldOfView = fieldOfView;

    if (Transform* target = follow.Get()) {
        const glm::vec3 wanted = target->Position() + followOffset;
        if (_hasState) {
            state.position = {Approach(_state.position.x, wanted.x, damping.x, deltaTime),
                              Approach(_state.position.y, wanted.y, damping.y, deltaTime),
                              Approach(_state.position.z, wanted.z, damping.z, deltaTime)};
        } else {
            state.position = wanted;
        }
    } else {
        state.position = transform.Position();
    }
    RunHooks(hooks, CameraStage::Body, state, deltaTime);

    // Set after the Body hooks, so a rotation they write is replaced; extensions that turn the
    // camera must act at Aim or later.
    state.rotation = transform.Rotation();
    RunHooks(hooks, CameraStage::Aim, state, deltaTime);
    RunHooks(hooks, CameraStage::Noise, state, deltaTime);
    RunHooks(hooks, CameraStage::Finalize, state, deltaTime);

    // Stored after Finalize, so the next step's damping starts from a position that includes the
    // hooks' changes.
    _state = state;
    _hasState = true;
    transform.SetPosition(state.position);
    transform.SetRotation(state.rotation);
    return _state;
}

}  // namespace engine
