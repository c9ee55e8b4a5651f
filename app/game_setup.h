#pragma once

#include "app/game_app.h"

namespace app {

// The game as the executable runs it: its assets, the "Game" scene and the
// state fields the game owns.
GameSetup MergelaneSetup();

}  // namespace app
