#pragma once

#include <filesystem>
#include <string>

namespace app {

// Writes every key of the JSON object in `file` into the open preference
// store and flushes: a whole number as an integer, a fractional one as a
// float, a string as text. Anything else refuses the whole file before a
// single key is written. The reason for a refusal, or empty.
std::string ApplyPrefsFixture(const std::filesystem::path& file);

}  // namespace app
