#include "game/flow/game_manager.h"

#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"

namespace game {

void GameManager::Init() {
    Level = ReadStoredInt(PrefKeys::Level, 0);
    SpawnCount = ReadStoredInt(PrefKeys::SpawnCount, 0);
    SpawnLevel = ReadStoredInt(PrefKeys::SpawnLevel, 0);

    IsOnHaptic = ReadStoredInt(PrefKeys::IsHaptic, 0) == 0;
    IsOnAudio = ReadStoredInt(PrefKeys::IsAudio, 0) == 0;
}

int GameManager::GridSizeFor(int level) {
    if (level <= 7) return 2;
    if (level <= 20) return 3;
    if (level <= 35) return 4;
    return 5;
}

}  // namespace game
