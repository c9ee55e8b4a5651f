#include "app/background_choice.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace app {

bool RunsInBackground(const Options& options) {
    if (options.background) engine::Prefs::SetInt(kRunInBackgroundKey, *options.background == Background::Run ? 1 : 0);
    if (!engine::Prefs::HasKey(kRunInBackgroundKey)) return false;
    const int stored = engine::Prefs::GetInt(kRunInBackgroundKey, -1);
    if (stored == 0 || stored == 1) return stored == 1;
    engine::Log::Warning(fmt::format("Stored {} is not 0 or 1; the game pauses in the background", kRunInBackgroundKey));
    return false;
}

}  // namespace app
