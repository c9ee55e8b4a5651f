#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/scene/component.h"

namespace game {

// Tells the game manager which of its cameras a virtual camera object is.
class CamSetting final : public engine::Component {
public:
    enum class CamType { Lobby = 0, Merge = 1, Rush = 2, Boss = 3 };

    explicit CamSetting(CamType type = CamType::Lobby) : MyType(type) {}

    CamType MyType;

protected:
    // Registers the camera; all but the lobby camera start switched off.
    void Awake() override;
};

// Markers that register a camera without switching it off first.
class MergeCam final : public engine::Component {
protected:
    void Awake() override;
};

class RushCam final : public engine::Component {
protected:
    void Awake() override;
};

class BossCam final : public engine::Component {
protected:
    void Awake() override;
};

// Pins the rush camera sideways: after the body stage its x is always
// m_XPosition, so it tracks the lane forward and in height only.
class LockCameraZ final : public engine::VirtualCameraExtension {
public:
    float m_XPosition = 0.0f;

    void PostPipelineStage(engine::VirtualCamera& camera, engine::CameraStage stage,
                           engine::CameraState& state, float deltaTime) override;
};

}  // namespace game
