#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

// JSON from outside the game (requests, fixtures), refused rather than
// guessed at: a key given twice, nesting deeper than `maxDepth` (printing
// and comparing recurse, so deeper values could overflow the stack), a whole
// number past 64 bits, a NUL byte anywhere. Answers a discarded value and a
// reason on failure.
nlohmann::json ParseStrictJson(std::string_view text, int maxDepth, std::string& error);

}  // namespace app
