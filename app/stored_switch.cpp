/*
 * Reads a yes-or-no preference strictly, leaving the caller to choose when there is no clear
 * answer.
 */
#include "app/stored_switch.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace app {

std::optional<bool> StoredSwitch(const char* key, std::string_view otherwise) {
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    // The fallback is itself neither 0 nor 1, so it is refused too.
    const int stored = engine::Prefs::GetInt(key, -1);
    if (stored == 0 || stored == 1) return stored == 1;
    engine::Log::Warning(fmt::format("Stored {} is not 0 or 1; {}", key, otherwise));
    return std::nullopt;
}

}  // namespace app
