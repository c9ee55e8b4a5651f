/*
 * Connects the scene's virtual cameras to the game manager and drives the point the rush camera
 * follows. The marker components hand over the camera on their own object in Awake.
 * SetFollowTarget picks the lead unit, and Update then moves the follow object, which exists only
 * once SetRushCam has created it.
 */
#include "game/flow/cameras.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/managers.h"
#include "game/flow/game_manager.h"
#include "game/flow/lifecycle_hooks.h"

namespace game {
namespace {

engine::VirtualCamera* CameraOf(engine::Component& marker) {
    return marker.GetComponent<engine::VirtualCamera>();
}

}  // namespace

void CamSetting::Awake() {
    GameManager* flow = Managers::Game();
    engine::VirtualCamera* camera = CameraOf(*this);
    if (flow == nullptr || camera == nullptr) return;
    switch (MyType) {
        case CamType::Lobby:
            flow->SetLobbyCam(*camera);
            return;
        case CamType::Merge:
            flow->SetMergeCam(*camera);
            break;
        case CamType::Rush:
            flow->SetRushCam(*camera);
            break;
        case CamType::Boss:
            flow->SetBossCam(*camera);
            break;
    }
    // The lobby case has returned above, so its camera stays active while the other three are
    // switched off.
    GetGameObject().SetActive(false);
}

void MergeCam::Awake() {
    if (GameManager* flow = Managers::Game(); flow != nullptr && CameraOf(*this) != nullptr) {
        flow->SetMergeCam(*CameraOf(*this));
    }
}

void RushCam::Awake() {
    if (GameManager* flow = Managers::Game(); flow != nullptr && CameraOf(*this) != nullptr) {
        flow->SetRushCam(*CameraOf(*this));
    }
    // Unlike CamSetting, this switches the object off even when no camera could be registered.
    GetGameObject().SetActive(false);
}

void BossCam::Awake() {
    if (GameManager* flow = Managers::Game(); flow != nullptr && CameraOf(*this) != nullptr) {
        flow->SetBossCam(*CameraOf(*this));
    }
    GetGameObject().SetActive(false);
}

void LockCameraZ::PostPipelineStage(engine::VirtualCamera& /*camera*/, engine::CameraStage stage,
                                    engine::CameraState& state, float /*deltaTime*/) {
    // Only x is pinned, at the Body stage; y and z are left as they come in.
    if (stage == engine::CameraStage::Body) state.position.x = m_XPosition;
}

void GameManager::SetRushCam(engine::VirtualCamera& camera) {
    _rushCam = &camera;
    engine::GameObject& follow = GetWorld().CreateObject("@RushFollow");
    follow.GetTransform().SetPosition(glm::vec3(0.0f));
    _follow = &follow.GetTransform();
    camera.follow = &follow.GetTransform();
}

void GameManager::SetBossTr(engine::Transform& node) {
    // Has no effect until the boss camera is registered.
    if (engine::VirtualCamera* boss = _bossCam.Get()) boss->follow = &node;
}

void GameManager::OffBossCam() { SetCameraActive(_bossCam, false); }

void GameManager::SetFollowTarget() {
    engine::Transform* lead = lifecycle::LeadUnit();
    if (_followUnit.Get() != lead) {
        _followUnit = lead;
        // A new lead starts from 0 again; otherwise one behind the old mark would not move the
        // camera until it passed that mark.
        _maxPosZ = 0.0f;
    }
}

void GameManager::Update() {
    engine::Transform* unit = _followUnit.Get();
    engine::Transform* follow = _follow.Get();
    if (unit == nullptr || follow == nullptr) return;
    const glm::vec3 position = unit->Position();
    // With z going 4, 6, 5, the follow point stays at 6 and moves again only past 6; x and y are
    // copied in the same step, so they hold still too.
    if (position.z > _maxPosZ) {
        follow->SetPosition(position);
        _maxPosZ = position.z;
    }
}

}  // namespace game
