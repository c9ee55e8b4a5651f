/*
 * Stores a command-line choice first, then reads the stored switch back, so both cases take the
 * same path.
 */
#include "app/background_choice.h"

#include "app/stored_switch.h"
#include "engine/prefs/prefs.h"

namespace app {

bool RunsInBackground(const Options& options) {
    if (options.background) engine::Prefs::SetInt(kRunInBackgroundKey, *options.background == Background::Run ? 1 : 0);
    return StoredSwitch(kRunInBackgroundKey, "the game pauses in the background").value_or(false);
}

}  // namespace app
