#include "game/flow/game_manager.h"

#include <string>

#include "engine/camera/virtual_camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/board/grid_manager.h"
#include "game/board/grid_zone.h"
#include "game/board/unit_manager.h"
#include "game/board/window_unit.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "engine/prefs/prefs.h"

namespace game {
namespace {

constexpr glm::vec3 kSpawnPreviewPosition{-1.9f, 0.0f, -3.6f};

}  // namespace

void GameManager::Init() {
    Level = ReadStoredInt(PrefKeys::Level, 0);
    SpawnLevel = ReadStoredInt(PrefKeys::SpawnLevel, 0);
    // Below the spawn level's target: a count past it would never meet it.
    SpawnCount = ReadStoredInt(PrefKeys::SpawnCount, 0, 0,
                               Define::GetTargetSpawnCount(SpawnLevel) - 1);

    IsOnHaptic = ReadStoredInt(PrefKeys::IsHaptic, 0) == 0;
    IsOnAudio = ReadStoredInt(PrefKeys::IsAudio, 0) == 0;
}

int GameManager::GridSizeFor(int level) {
    if (level <= 7) return 2;
    if (level <= 20) return 3;
    if (level <= 35) return 4;
    return 5;
}

void GameManager::SetGridZone(GridZone* zone) { _gridZone = zone; }
void GameManager::SetMergeCam(engine::VirtualCamera* camera) { _mergeCam = camera; }
GridZone* GameManager::GetGridZone() const { return _gridZone.Get(); }
WindowUnit* GameManager::SpawnPreview() const { return _spawnUnit.Get(); }

void GameManager::Start() {
    SpawnUnitSetting();
    if (Level <= 0) {
        if (GameScreen* screen = GameScene()) screen->CloseLobbyUI();
    }
}

void GameManager::SpawnUnitSetting() {
    engine::GameObject* go = Managers::Resource().Instantiate("WindowUnit", &GetTransform());
    _spawnUnit = go != nullptr ? go->GetComponent<WindowUnit>() : nullptr;
    if (WindowUnit* preview = _spawnUnit.Get()) {
        preview->Setting(SpawnLevel);
        // Beside the spawn button, facing the player.
        preview->GetTransform().SetPosition(kSpawnPreviewPosition);
        preview->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        // Shown with the merge phase.
        preview->GetGameObject().SetActive(false);
    }
}

void GameManager::MergeCamTransition() {
    _isLobby = false;
    if (engine::VirtualCamera* camera = _mergeCam.Get()) camera->GetGameObject().SetActive(true);

    const int rows = GetGridSize();
    if (GridZone* zone = _gridZone.Get()) {
        if (engine::SpriteRenderer* plate = zone->MySpriteRnderer()) {
            plate->SetSprite(Managers::Resource().Load<engine::Sprite>(
                "Grid" + std::to_string(rows * GridManager::BoardWidth)));
        }
        zone->SetBlackFloor(rows);
    }
    if (GridManager* grid = Managers::Grid()) grid->StartStage(rows);
    if (UnitManager* roster = Managers::UnitMan()) roster->SpawnUnitandItems();
}

void GameManager::StartStageSetting() {
    if (ReadStoredInt(PrefKeys::TutorialDone, 0) <= 1) {
        Managers::Resource().Instantiate("TutorialController", &GetTransform());
    }
    if (WindowUnit* preview = _spawnUnit.Get()) preview->GetGameObject().SetActive(true);
    if (GameScreen* screen = GameScene()) screen->ShowMergeUI();
    CountStageSetUp();
}

void GameManager::CountStageSetUp() {
    ++rvItemCount;
    if (Level >= kFirstRewardedLevel && rvItemCount % 3 == 0) {
        if (GridManager* grid = Managers::Grid()) grid->SpawnRVItem();
    }
}

void GameManager::AddSpawnCount() {
    ++SpawnCount;
    if (SpawnCount == Define::GetTargetSpawnCount(SpawnLevel)) {
        ++SpawnLevel;
        SpawnCount = 0;
        engine::Prefs::SetInt(PrefKeys::SpawnLevel, SpawnLevel);
        if (WindowUnit* preview = _spawnUnit.Get()) {
            preview->Setting(SpawnLevel);
            engine::Tweens::Scale(preview->GetTransform(), 0.9f, 0.3f)
                .SetEase(engine::Ease::InSine)
                .SetLoops(2, engine::LoopType::Yoyo);
        }
    }
    engine::Prefs::SetInt(PrefKeys::SpawnCount, SpawnCount);
    if (GameScreen* screen = GameScene()) screen->CheckEnoughCoin();
}

}  // namespace game
