/*
 * Keeps the hints as bits of one stored integer: marking CampCount (2) over a stored 1 writes 3,
 * so the earlier hint stays done.
 */
#include "game/data/first_hints.h"

#include "engine/prefs/prefs.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"

namespace game::FirstHints {

bool Done(Hint hint) { return (ReadStoredInt(PrefKeys::HintsDone, 0) & static_cast<int>(hint)) != 0; }

void MarkDone(Hint hint) {
    if (Done(hint)) return;
    engine::Prefs::SetInt(PrefKeys::HintsDone, ReadStoredInt(PrefKeys::HintsDone, 0) | static_cast<int>(hint));
    engine::Prefs::Save();
}

}  // namespace game::FirstHints
