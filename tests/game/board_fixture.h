#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "game/board/grid_manager.h"
#include "game/board/input_manager.h"
#include "game/board/unit_manager.h"
#include "game/core/managers.h"
#include "game/data/data_manager.h"
#include "game/data/pref_keys.h"
#include "game/flow/game_manager.h"
#include "game/game.h"
#include "game/units/unit.h"
#include "game/units/unit_controller.h"
#include "game_fixture.h"

namespace game::testing_support {

// The real "Game" scene with its assets, from a save the test writes first.
// The board opens on its own only at stage level 0; OpenBoard lays it out at
// any level, as the way out of the lobby does.
class BoardTest : public GameTest {
protected:
    BoardTest() {
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        engine::Random::Seed(7);
        RegisterAssets();
    }

    // Stores `board` (25 values) and the other keys before the scene loads.
    static void Save(const std::string& board, int level = 0, int coin = 50, int tutorial = 2) {
        engine::Prefs::SetString(PrefKeys::UnitData, board);
        engine::Prefs::SetInt(PrefKeys::Level, level);
        engine::Prefs::SetInt(PrefKeys::Coin, coin);
        engine::Prefs::SetInt(PrefKeys::TutorialDone, tutorial);
        engine::Prefs::Save();
    }

    // Loads the scene; at stage level 0 the merge phase opens by itself
    // (0.6 s after the first frame), otherwise it is opened here the same way.
    void Load() {
        LoadGameScene(world);
        Step();
        if (Flow().Level > 0) Flow().GameScene()->CloseLobbyUI();
        StepSeconds(1.0f);
    }

    static GameManager& Flow() { return *Managers::Game(); }
    static GridManager& Grid() { return *Managers::Grid(); }
    static UnitManager& Roster() { return *Managers::UnitMan(); }
    static InputManager& Board() { return *Managers::Input(); }
    static DataManager& Data() { return Managers::Data(); }
    static int Stored(int index) { return Data().UnitData[static_cast<std::size_t>(index)]; }
    static int Coins() { return Data().GetCoin(); }

    // The level of the unit in a cell, or -1.
    static int LevelAt(int index) {
        const Unit* unit = Grid().GetUnit(index);
        return unit != nullptr ? unit->Level : -1;
    }

    static glm::vec2 ScreenOf(const glm::vec3& world) {
        const glm::vec3 at = engine::Camera::Main()->WorldToScreenPoint(world);
        return {at.x, at.y};
    }
    static glm::vec2 CellPoint(int index) { return ScreenOf(GridManager::CellPosition(index)); }

    void Pointer(engine::PointerEvent::Action action, glm::vec2 at) {
        world.System<engine::Input>().Enqueue({.action = action, .position = at});
        Step();
    }
    // Down on one frame, moves over `moves` frames, up on the last.
    void Drag(glm::vec2 from, glm::vec2 to, int moves = 6) {
        Pointer(engine::PointerEvent::Action::Down, from);
        for (int i = 1; i <= moves; ++i) {
            Pointer(engine::PointerEvent::Action::Move, from + (to - from) * (static_cast<float>(i) / moves));
        }
        Pointer(engine::PointerEvent::Action::Up, to);
    }
    void DragCell(int from, int to) { Drag(CellPoint(from), CellPoint(to)); }
    void Tap(glm::vec2 at) {
        Pointer(engine::PointerEvent::Action::Down, at);
        Pointer(engine::PointerEvent::Action::Up, at);
    }

    // A board of 25 values: `cells` first, the rest empty.
    static std::string Cells(std::initializer_list<int> cells) {
        std::string text;
        int count = 0;
        for (int value : cells) {
            text += (count++ ? "," : "") + std::to_string(value);
        }
        for (; count < DataManager::kCells; ++count) text += (count ? ",-3" : "-3");
        return text;
    }
};

}  // namespace game::testing_support
