#include "game/flow/merge_cam.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/game_object.h"
#include "game/core/managers.h"
#include "game/flow/game_manager.h"

namespace game {
namespace {

// Behind the first row and above it, looking down the lane: the nearest row
// sits over the spawn button, the bin beyond the fifth row under the coins.
constexpr glm::vec3 kMergePosition{0.0f, 9.0f, -5.2f};
constexpr glm::vec3 kMergeAngles{60.0f, 0.0f, 0.0f};
constexpr float kFieldOfView = 60.0f;

}  // namespace

void MergeCam::Awake() {
    auto* camera = GetComponent<engine::VirtualCamera>();
    if (GameManager* flow = Managers::Game(); flow != nullptr && camera != nullptr) flow->SetMergeCam(camera);
    GetGameObject().SetActive(false);
}

void BuildCameras() {
    engine::GameObject& main = engine::GameObject::Create("Main Camera");
    main.GetTransform().SetPosition(kMergePosition);
    main.GetTransform().SetEulerAngles(kMergeAngles);
    main.AddComponent<engine::Camera>().fieldOfView = kFieldOfView;
    main.AddComponent<engine::CameraBrain>();

    engine::GameObject& merge = engine::GameObject::Create("MergeCam");
    merge.GetTransform().SetPosition(kMergePosition);
    merge.GetTransform().SetEulerAngles(kMergeAngles);
    merge.AddComponent<engine::VirtualCamera>().fieldOfView = kFieldOfView;
    merge.AddComponent<MergeCam>();
}

}  // namespace game
