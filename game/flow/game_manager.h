#pragma once

#include <type_traits>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/core/game_screen.h"

namespace game {

// Drives the game loop and holds the stage level, the spawn level and the
// player's haptics and audio switches. One instance, on the hub's host.
class GameManager : public engine::Component {
public:
    // Once per game scene load, after the game screen exists.
    void Init();

    int Level = 0;
    int SpawnLevel = 0;
    int SpawnCount = 0;
    bool IsOnHaptic = true;
    bool IsOnAudio = true;

    bool IsPlaying() const { return _isPlaying; }
    bool IsLobby() const { return _isLobby; }

    // Rows of the board at a stage level.
    static int GridSizeFor(int level);
    int GetGridSize() const { return GridSizeFor(Level); }

    // The screen registers itself here when it is made.
    template <class Screen>
        requires std::is_base_of_v<engine::Component, Screen> &&
                 std::is_base_of_v<GameScreen, Screen>
    void SetGameScene(Screen& screen) {
        _screenObject = &screen;
        _screen = &screen;
    }
    // The registered screen, or nothing before it registers or once it is gone.
    GameScreen* GameScene() const { return _screenObject ? _screen : nullptr; }

private:
    friend struct GameManagerProbe;  // tests put the game into a phase directly

    bool _isPlaying = false;
    bool _isLobby = true;
    engine::Ref<engine::Component> _screenObject;
    GameScreen* _screen = nullptr;
};

}  // namespace game
