#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "game/board/grid_manager.h"
#include "game/board/merge_grid.h"
#include "game/core/game_screen.h"
#include "game/flow/game_manager.h"

namespace game {

// Puts the game into a phase without playing up to it.
struct GameManagerProbe {
    static void SetPhase(GameManager& flow, bool isLobby, bool isPlaying) {
        flow._isLobby = isLobby;
        flow._isPlaying = isPlaying;
    }
};

// Gives the board free cells before its own lay-out exists.
struct GridManagerProbe {
    static void LayOut(GridManager& grid, int cells) {
        for (int i = 0; i < cells; ++i) {
            auto& cell = engine::GameObject::Create("Grid").AddComponent<MergeGrid>();
            cell.GridIndex = i;
            grid._grids.emplace_back(&cell);
        }
    }
};

namespace testing_support {

constexpr float kFrame = 1.0f / 60.0f;

// What a kill leaves of the store: only what was flushed.
inline void DropUnflushedPrefs() {
    const auto stored = engine::Prefs::Stored();
    engine::Prefs::DeleteAll();
    for (const auto& [key, value] : stored) {
        if (const int* number = std::get_if<int>(&value)) engine::Prefs::SetInt(key, *number);
        if (const float* real = std::get_if<float>(&value)) engine::Prefs::SetFloat(key, *real);
        if (const std::string* text = std::get_if<std::string>(&value)) engine::Prefs::SetString(key, *text);
    }
}

// What every game test starts from: an empty in-memory store and an empty
// log capture. Step drives the world the fixture plays in.
class GameTestBase : public ::testing::Test {
protected:
    GameTestBase() {
        engine::Prefs::DeleteAll();
        engine::Prefs::Save();
        engine::Log::ClearCapture();
    }

    virtual engine::World& SteppedWorld() = 0;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) SteppedWorld().Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static int CountLog(const std::string& fragment) {
        int count = 0;
        for (const engine::LogLine& line : engine::Log::Since(0)) {
            if (line.text.find(fragment) != std::string::npos) ++count;
        }
        return count;
    }
};

// A fresh world per test. The hub is made by the first accessor a test reads
// and goes with the world.
class GameTest : public GameTestBase {
protected:
    engine::World& SteppedWorld() override { return world; }

    engine::World world{"Game"};
};

// Records what the rest of the game tells the game screen, one line a call.
class ScreenProbe : public engine::Component, public GameScreen {
public:
    void RefreshCoinText(int coin) override { calls.push_back("RefreshCoinText " + std::to_string(coin)); }
    void CheckEnoughCoin() override { calls.push_back("CheckEnoughCoin"); }
    void TempItemSetting() override { calls.push_back("TempItemSetting"); }
    void ShowNewLevelPopup(int newLevel) override {
        calls.push_back("ShowNewLevelPopup " + std::to_string(newLevel));
    }
    bool IsUITouch() const override { return !overWidget; }
    void ShowLobbyUI() override { calls.push_back("ShowLobbyUI"); }
    void CloseLobbyUI() override { calls.push_back("CloseLobbyUI"); }
    void ShowMergeUI() override { calls.push_back("ShowMergeUI"); }
    void CloseMergeUI() override { calls.push_back("CloseMergeUI"); }
    void ShowStartRefused(bool boxOnBoard) override {
        calls.push_back(std::string("ShowStartRefused") + (boxOnBoard ? " box" : ""));
    }
    void SetNormalStageGoal() override { calls.push_back("SetNormalStageGoal"); }
    void SetGoalText(int count) override { calls.push_back("SetGoalText " + std::to_string(count)); }
    void ShowBossStageUI() override { calls.push_back("ShowBossStageUI"); }
    void ShowEndingUI() override { calls.push_back("ShowEndingUI"); }
    void CloseEndingUI() override { calls.push_back("CloseEndingUI"); }
    void RefreshSpawnBtnPriceText() override { calls.push_back("RefreshSpawnBtnPriceText"); }
    void RefreshSpawnCount() override { calls.push_back("RefreshSpawnCount"); }
    void ShowSpawnLevelUp() override { calls.push_back("ShowSpawnLevelUp"); }
    void SetTimerText(const std::string& time) override { calls.push_back("SetTimerText " + time); }
    void OFFStarterPackBtn() override { calls.push_back("OFFStarterPackBtn"); }
    void OpenStarterPack() override { calls.push_back("OpenStarterPack"); }

    // Whether the pointer is taken to be over a widget of the screen.
    bool overWidget = false;

    std::vector<std::string> calls;
};

}  // namespace testing_support
}  // namespace game
