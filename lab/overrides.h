#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/balance.h"

namespace lab {

// A what-if balance: a JSON object of any of
//   "spawn_price": [int...]          prices by spawn level (and sale values by unit level)
//   "target_spawn_count": [int...]   purchases at each spawn level before it rises
//   "camp_wood": [int...]            wood each camp level needs
//   "chest_coins_per_level": int     a reward chest's coins per stage level below 5
//   "wood_pickup": [low, high]       wood a pickup carries
//   "starter_pack_coins": int
//   "stage_coins_base": int, "stage_coins_step": int   a won stage pays base + (level div 5) x step
// over the game's own balance. The reason a value is refused, or empty.
std::string ApplyOverrides(const nlohmann::json& overrides, game::Balance& balance);
// Reads and checks a file of them.
std::string ReadOverrides(const std::filesystem::path& file, nlohmann::json& overrides);

}  // namespace lab
