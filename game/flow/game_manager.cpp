#include "game/flow/game_manager.h"

#include <algorithm>
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/camera/virtual_camera.h"
#include "engine/prefs/prefs.h"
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
#include "game/core/sound.h"
#include "game/data/data_manager.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "game/run/camp_manager.h"
#include "game/run/stage_manager.h"
#include "game/run/unit_controller.h"
#include "game/run/wood_manager.h"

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
    if (StageManager* stage = Managers::Stage()) stage->SpawnStage();
}

void GameManager::StartStageSetting() {
    if (ReadStoredInt(PrefKeys::TutorialDone, 0) <= 1) {
        Managers::Resource().Instantiate("TutorialController", &GetTransform());
    }
    if (CampManager* camp = Managers::Camp()) camp->SaveData();
    if (StageManager* stage = Managers::Stage()) _targetGoalCount = stage->GetGoalBoxCount();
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

glm::vec4 GameManager::GetHPColor(float value) {
    struct Key {
        float time;
        glm::vec3 color;
    };
    static constexpr std::array<Key, 4> kKeys{{
        {0.0f, {1.0f, 0.0f, 0.0f}},
        {0.5f, {1.0f, 144.0f / 255.0f, 0.0f}},
        {0.7f, {180.0f / 255.0f, 1.0f, 0.0f}},
        {1.0f, {0.0f, 1.0f, 0.0f}},
    }};
    const float t = std::clamp(value, 0.0f, 1.0f);
    for (std::size_t i = 1; i < kKeys.size(); ++i) {
        if (t <= kKeys[i].time) {
            const Key& from = kKeys[i - 1];
            const Key& to = kKeys[i];
            return {glm::mix(from.color, to.color, (t - from.time) / (to.time - from.time)), 1.0f};
        }
    }
    return {kKeys.back().color, 1.0f};
}

void GameManager::StartGame() {
    _isPlaying = true;
    if (UnitController* controller = Managers::UnitCon()) controller->StartMove();
}

void GameManager::CheckStageClear() { StartRoutine(ClearDelay()); }

engine::Routine GameManager::ClearDelay() {
    co_await Util::WaitGet(0.3f);
    ClearCheck();
}

void GameManager::ClearCheck() {
    if (_currentGoalCount < _targetGoalCount) {
        StartRoutine(RetryDelay());
    } else {
        WinStage();
    }
}

engine::Routine GameManager::RetryDelay() {
    co_await Util::WaitGet(0.6f);
    ResetStage();
}

void GameManager::WinStage() {
    Level += 1;
    Managers::Sound().Play("Win", 1.0f);
    Managers::Data().ClearStageData();
    if (WoodManager* bank = Managers::Wood()) bank->SaveData();
    engine::Prefs::SetInt(PrefKeys::Level, Level);
    engine::Prefs::Save();
}

void GameManager::ResetStage() {
    _isPlaying = false;
    if (WoodManager* bank = Managers::Wood()) bank->SaveData();
    ClearStage();
    if (StageManager* stage = Managers::Stage()) stage->ResetStage();
    if (UnitManager* roster = Managers::UnitMan()) roster->SpawnUnitandItems();
}

void GameManager::ClearStage() {
    _currentGoalCount = 0;
    _isPlaying = false;
    if (UnitController* controller = Managers::UnitCon()) controller->Clear();
}

}  // namespace game
