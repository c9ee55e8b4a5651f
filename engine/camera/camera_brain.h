#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/scene/world.h"

namespace engine {

struct CameraBlend {
    enum class Style { Cut, Linear, EaseInOut, EaseIn, EaseOut };
    Style style = Style::EaseInOut;
    float seconds = 2.0f;

    // The blend weight of the incoming camera at `progress` (0 to 1).
    float Weight(float progress) const;
};

// A blend for one pair of cameras, by object name; an empty name matches any.
struct CustomCameraBlend {
    std::string from;
    std::string to;
    CameraBlend blend;
};

// On the main camera: shows the live virtual camera, blending when the live
// one changes. Updated by the camera rig after every LateUpdate.
class CameraBrain final : public Component {
public:
    CameraBlend defaultBlend;
    std::vector<CustomCameraBlend> customBlends;
    bool ignoreTimeScale = false;

    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blend.has_value(); }
    // The active and enabled camera of this world activated last, or nothing.
    static VirtualCamera* FindLive(const World& world);

    // One step of the rig: choose the live camera, advance the blend, move
    // this object (and the fov of its Camera) to what is shown.
    void ManualUpdate(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Blend {
        Ref<VirtualCamera> from;  // keeps moving while it stays active
        CameraState fromState;    // where it was when it stopped moving
        CameraBlend curve;
        float elapsed = 0.0f;
    };
    CameraBlend BlendFor(const VirtualCamera* from, const VirtualCamera& to) const;
    void Show(const CameraState& state);

    Ref<VirtualCamera> _live;
    std::optional<Blend> _blend;
    CameraState _shown;
    bool _hasShown = false;
};

// Steps every brain of a world at FrameStage::LateUpdate.
class CameraRig final : public WorldSystem {
public:
    explicit CameraRig(World& world) : _world(world) {}
    void Tick(FrameStage stage) override;

private:
    World& _world;
};

}  // namespace engine
