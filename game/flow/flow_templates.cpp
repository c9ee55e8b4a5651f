#include "game/flow/flow_templates.h"

#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/flow/background_manager.h"
#include "game/flow/cameras.h"

namespace game {
namespace {

// Where each phase is seen from. The board spans x -2..2 and z -2..2, the
// lane runs on along +z; the lobby looks at the camp beside the board from
// further back and higher, the merge view looks down on the board with the
// start of the lane above it, the run follows the lead unit from behind.
struct Placement {
    glm::vec3 position;
    glm::vec3 euler;
    float fieldOfView;
};
constexpr Placement kLobbyView{{0.0f, 7.5f, -30.5f}, {28.0f, 0.0f, 0.0f}, 55.0f};
constexpr Placement kMergeView{{0.0f, 11.0f, -9.0f}, {50.0f, 0.0f, 0.0f}, 55.0f};
constexpr glm::vec3 kRushOffset{0.0f, 10.0f, -8.0f};
constexpr glm::vec3 kRushEuler{45.0f, 0.0f, 0.0f};
constexpr glm::vec3 kBossOffset{0.0f, 5.5f, -7.0f};
constexpr glm::vec3 kBossEuler{28.0f, 0.0f, 0.0f};
// Far below the world, so the window camera's units never meet the lane.
constexpr glm::vec3 kUnitWindowOrigin{0.0f, -200.0f, 0.0f};

engine::VirtualCamera& Virtual(engine::GameObject& root, glm::vec3 position, glm::vec3 euler, float fov) {
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetEulerAngles(euler);
    auto& camera = root.AddComponent<engine::VirtualCamera>();
    camera.fieldOfView = fov;
    return camera;
}

engine::CameraBlend Blend(engine::CameraBlend::Style style, float seconds) { return {style, seconds}; }

void BuildMainCamera(engine::GameObject& root) {
    root.GetTransform().SetPosition(kLobbyView.position);
    root.GetTransform().SetEulerAngles(kLobbyView.euler);
    auto& camera = root.AddComponent<engine::Camera>();
    camera.fieldOfView = kLobbyView.fieldOfView;
    camera.cullingMask = engine::kAllLayers & ~engine::LayerBit(kUnitWindowLayer) & ~engine::LayerBit(kHiddenLayer);
    auto& brain = root.AddComponent<engine::CameraBrain>();
    using Style = engine::CameraBlend::Style;
    brain.defaultBlend = Blend(Style::EaseInOut, 0.8f);
    brain.customBlends = {
        // The lobby fades in from black: a blend would show through it.
        {"", "LobbyCam", Blend(Style::Cut, 0.0f)},
        // Hidden by the fade to the merge view, which is darkest at 0.3 to 0.5 s.
        {"LobbyCam", "MergeCam", Blend(Style::EaseInOut, 0.4f)},
        {"MergeCam", "RushCam", Blend(Style::EaseInOut, 1.0f)},
        {"RushCam", "MergeCam", Blend(Style::EaseInOut, 0.6f)},
        {"MergeCam", "BossCam", Blend(Style::EaseInOut, 0.7f)},
        {"BossCam", "MergeCam", Blend(Style::EaseInOut, 0.9f)},
    };
}

void BuildUnitWindowCamera(engine::GameObject& root) {
    root.GetTransform().SetPosition(kUnitWindowOrigin + glm::vec3(0.0f, 0.0f, -10.0f));
    auto& camera = root.AddComponent<engine::Camera>();
    camera.fieldOfView = 30.0f;
    camera.cullingMask = engine::LayerBit(kUnitWindowLayer);
    camera.overUi = true;
}

void BuildBackground(engine::GameObject& root) {
    auto part = [&](const char* name, const char* mesh, const char* material) {
        engine::GameObject& child = engine::GameObject::Create(name, &root.GetTransform());
        child.AddComponent<engine::MeshRenderer>(mesh, material);
    };
    part("Ground", "Ground", "GroundMat");
    part("Floor", "LaneFloor", "FloorMat 0");
    part("Trees", "Trees", "TreeMat 0");
    root.AddComponent<BackgroundManager>();
}

void Register(const char* name, std::function<void(engine::GameObject&)> build) {
    engine::Resources::RegisterTemplate({.name = name, .poolable = false, .build = std::move(build)});
}

}  // namespace

void RegisterFlowTemplates() {
    Register("Main Camera", BuildMainCamera);
    Register("UnitWindowCam", BuildUnitWindowCamera);
    Register("LobbyCam", [](engine::GameObject& root) {
        Virtual(root, kLobbyView.position, kLobbyView.euler, kLobbyView.fieldOfView);
        root.AddComponent<CamSetting>(CamSetting::CamType::Lobby);
    });
    Register("MergeCam", [](engine::GameObject& root) {
        Virtual(root, kMergeView.position, kMergeView.euler, kMergeView.fieldOfView);
        root.AddComponent<CamSetting>(CamSetting::CamType::Merge);
    });
    Register("RushCam", [](engine::GameObject& root) {
        auto& camera = Virtual(root, kRushOffset, kRushEuler, kMergeView.fieldOfView);
        camera.followOffset = kRushOffset;
        camera.damping = {0.0f, 0.3f, 0.35f};
        root.AddComponent<LockCameraZ>().m_XPosition = 0.0f;
        root.AddComponent<CamSetting>(CamSetting::CamType::Rush);
    });
    Register("BossCam", [](engine::GameObject& root) {
        auto& camera = Virtual(root, kBossOffset, kBossEuler, 50.0f);
        camera.followOffset = kBossOffset;
        camera.damping = glm::vec3(0.4f);
        root.AddComponent<CamSetting>(CamSetting::CamType::Boss);
    });
    Register("Background", BuildBackground);
}

void BuildFlowScene(engine::World& /*world*/) {
    for (const char* name : {"Main Camera", "UnitWindowCam", "Background", "LobbyCam", "MergeCam", "RushCam",
                             "BossCam"}) {
        Managers::Resource().Instantiate(name, nullptr);
    }
}

}  // namespace game
