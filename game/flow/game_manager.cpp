#include "game/flow/game_manager.h"

#include "engine/prefs/prefs.h"
#include "game/data/pref_keys.h"

namespace game {

void GameManager::Init() {
    using engine::Prefs;
    Level = Prefs::GetInt(PrefKeys::Level, 0);
    SpawnCount = Prefs::GetInt(PrefKeys::SpawnCount, 0);
    SpawnLevel = Prefs::GetInt(PrefKeys::SpawnLevel, 0);

    IsOnHaptic = Prefs::GetInt(PrefKeys::IsHaptic, 0) == 0;
    IsOnAudio = Prefs::GetInt(PrefKeys::IsAudio, 0) == 0;
}

int GameManager::GridSizeFor(int level) {
    if (level <= 7) return 2;
    if (level <= 20) return 3;
    if (level <= 35) return 4;
    return 5;
}

}  // namespace game
