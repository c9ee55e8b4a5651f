#pragma once

namespace game {

class GameScreen;

// What the folders below the game flow ask of it: the phase of the stage,
// the player's switches and the screen that registered itself. The hub
// answers for the game manager (Managers::Flow); before that is attached
// there is no one to ask and callers skip the question.
class GameFlow {
public:
    virtual bool IsPlaying() const = 0;
    virtual bool IsLobby() const = 0;
    virtual bool IsAudioOn() const = 0;
    virtual bool IsHapticOn() const = 0;
    // The registered game screen, or nothing.
    virtual GameScreen* Screen() const = 0;

protected:
    ~GameFlow() = default;
};

}  // namespace game
