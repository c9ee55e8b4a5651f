#pragma once

#include <string>

namespace engine {
class World;
}

namespace app {

class Automation;

// Throws for a request that would wait `seconds` of game time while game
// time stands still (time scale zero, or the app paused): no count of
// frames would end it.
void RefuseIfTimeStandsStill(const engine::World& world, double seconds);
// Why a wait is refused while the app is paused.
std::string PausedReason();

// Every engine-level request: what follows, together.
void RegisterEngineCommands(Automation& automation);

// The engine-level requests, by section of the protocol.
void RegisterTimeCommands(Automation& automation);
void RegisterTargetCommands(Automation& automation);
void RegisterReadingCommands(Automation& automation);
void RegisterPrefsCommands(Automation& automation);
// Records from its registration on what the game plays and pulses, headless
// and in a window alike.
void RegisterSoundCommands(Automation& automation);
// `frames`: real-time figures of the frames drawn since it last answered.
void RegisterFramesCommand(Automation& automation);
// `app` (pause, resume, blur, focus), `key`, and the state field `Paused`.
void RegisterLifecycleCommands(Automation& automation);

}  // namespace app
