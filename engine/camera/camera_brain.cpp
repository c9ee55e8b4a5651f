/*
 * Chooses which virtual camera a brain shows and moves the brain's object to match. Each
 * LateUpdate the rig steps its world's active brains in scene order, and ManualUpdate finds the
 * live camera, starts a blend if it changed, updates the cameras involved and passes the result to
 * Show. Show also remembers that result, which is where the next blend begins.
 */
#include "engine/camera/camera_brain.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/internal/scene/component_registry.h"

namespace engine {
namespace {

CameraState Mix(const CameraState& a, const CameraState& b, float weight) {
    return {glm::mix(a.position, b.position, weight), glm::slerp(a.rotation, b.rotation, weight),
            glm::mix(a.fieldOfView, b.fieldOfView, weight)};
}

}  // namespace

// At progress 0.25, Linear gives 0.25, EaseInOut about 0.156, EaseIn 0.0625 and EaseOut 0.4375.
// All but Cut start at 0, and all reach exactly 1, so a finished blend meets its target without a
// jump.
float CameraBlend::Weight(float progress) const {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    switch (style) {
        case Style::Cut: return 1.0f;
        case Style::Linear: return t;
        case Style::EaseInOut: return t * t * (3.0f - 2.0f * t);
        case Style::EaseIn: return t * t;
        case Style::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

void CameraBrain::Awake() { GetWorld().System<CameraRig>(); }

void CameraBrain::OnEnable() { ComponentRegistry<CameraBrain>::Add(*this); }

void CameraBrain::OnDisable() { ComponentRegistry<CameraBrain>::Remove(*this); }

VirtualCamera* CameraBrain::FindLive(const World& world) {
    const auto* registry = world.FindSystem<ComponentRegistry<VirtualCamera>>();
    if (registry == nullptr) return nullptr;
    // Stamps are unique, so the members' order does not matter.
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : registry->Members()) {
        if (!camera->IsActiveAndEnabled() || camera->IsDestroyPending()) continue;
        // The latest stamp wins, so enabling a camera again brings it to the front, and disabling
        // the live one falls back to the latest still active.
        if (live == nullptr || camera->ActivationStamp() > live->ActivationStamp()) live = camera;
    }
    return live;
}

// The first match in list order wins, so a specific pair must stand before an entry with empty
// names. Without a previous camera the name is empty, which only an entry with an empty `from`
// matches.
CameraBlend CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera& to) const {
    const std::string& fromName = from != nullptr ? from->GetGameObject().Name() : std::string();
    const std::string& toName = to.GetGameObject().Name();
    for (const CustomCameraBlend& custom : customBlends) {
        const bool fromMatches = custom.from.empty() || custom.from == fromName;
        const bool toMatches = custom.to.empty() || custom.to == toName;
        if (fromMatches && toMatches) return custom.blend;
    }
    return defaultBlend;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* live = FindLive(GetWorld());
    if (live == nullptr) {
        // Forgetting the live camera makes the next one count as a change, even if it is the same
        // camera. _hasShown stays set, so that one can blend in from the pose left on screen.
        _live.Reset();
        _blend.reset();
        return;  // the camera stays where it was last shown
    }
    if (_live != live) {
        VirtualCamera* previous = _live.Get();
        const CameraBlend curve = BlendFor(previous, *live);
        // The very first camera is shown at once, as there is nothing to blend from. Requiring a
        // positive length also keeps the division by it below valid.
        if (_hasShown && curve.style != CameraBlend::Style::Cut && curve.seconds > 0.0f) {
            Blend blend{.from = nullptr, .fromState = _shown, .curve = curve};
            // A blend interrupted mid-way starts again from what was on screen.
            if (!_blend && previous != nullptr && previous->IsActiveAndEnabled()) blend.from = previous;
            _blend = blend;
        } else {
            _blend.reset();
        }
        _live = live;
    }

    const CameraState& target = live->UpdateState(deltaTime);
    if (!_blend) {
        Show(target);
        return;
    }
    Blend& blend = *_blend;
    if (VirtualCamera* from = blend.from.Get(); from != nullptr && from->IsActiveAndEnabled()) {
        // Saved on every step, so if the outgoing camera is switched off mid-blend, the blend
        // carries on from its last state.
        blend.fromState = from->UpdateState(deltaTime);
    } else {
        blend.from.Reset();
    }
    blend.elapsed += deltaTime;
    // Frame times summed in float fall a hair short of the whole blend.
    const float progress = blend.elapsed / blend.curve.seconds;
    // The tolerance is a share of the length: a blend of 2 seconds counts as done from about
    // 1.9998.
    const bool done = progress >= 1.0f - 1e-4f;
    Show(Mix(blend.fromState, target, blend.curve.Weight(done ? 1.0f : progress)));
    if (done) _blend.reset();
}

void CameraBrain::Show(const CameraState& state) {
    _shown = state;
    _hasShown = true;
    GetTransform().SetPosition(state.position);
    GetTransform().SetRotation(state.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = state.fieldOfView;
}

void CameraRig::Tick(FrameStage stage) {
    if (stage != FrameStage::LateUpdate) return;
    const auto* registry = _world.FindSystem<ComponentRegistry<CameraBrain>>();
    if (registry == nullptr) return;
    // A copy: a brain's hooks may enable or disable brains while the rig runs.
    std::vector<CameraBrain*> brains = registry->Members();
    SortInSceneOrder(brains);
    for (CameraBrain* brain : brains) {
        // Checked at each brain's turn, not when the list was copied, because an earlier brain's
        // update may have switched this one off.
        if (!brain->IsActiveAndEnabled() || brain->IsDestroyPending()) continue;
        const TimeState& time = _world.Time();
        brain->ManualUpdate(brain->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
    }
}

}  // namespace engine
