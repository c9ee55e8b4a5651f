#pragma once

#include <optional>
#include <string_view>

namespace app {

// A choice kept in the preference store as 1 or 0: nothing when the key is
// missing, and nothing with a warning saying `otherwise` when it holds
// anything else.
std::optional<bool> StoredSwitch(const char* key, std::string_view otherwise);

}  // namespace app
