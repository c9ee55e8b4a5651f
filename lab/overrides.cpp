/*
 * Turns a JSON object of balance overrides into changes on a game::Balance. ApplyOverrides walks
 * the keys and hands each value to Table or Number, which write to the target only once the value
 * has passed, and the first refusal ends the walk. ReadOverrides loads such an object from a file
 * and tries it on a throwaway balance, so the caller learns of a bad value before a game uses it.
 */
#include "lab/overrides.h"

#include <fstream>
#include <limits>

#include <fmt/format.h>

namespace lab {
namespace {

constexpr int kMaxValue = 1'000'000'000;

// Only numbers written as integers pass: 3.0 and "3" are refused. The bounds are compared in 64
// bits, so 3000000000 is refused here instead of being cut down by a later get<int>().
bool Whole(const nlohmann::json& value, int low) {
    return value.is_number_integer() && value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= kMaxValue;
}

std::string Table(const nlohmann::json& value, const std::string& key, int low, std::vector<int>& out) {
    if (!value.is_array() || value.empty() || value.size() > 10'000) {
        return fmt::format("\"{}\" must be a list of 1 to 10000 whole numbers", key);
    }
    // Entries gather in a local list that replaces `out` only after the last one has passed, so a
    // refused list leaves the old table whole.
    std::vector<int> table;
    for (const auto& entry : value) {
        if (!Whole(entry, low)) return fmt::format("\"{}\" holds {}: each entry is a whole number from {} to {}", key, entry.dump(), low, kMaxValue);
        table.push_back(entry.get<int>());
    }
    out = std::move(table);
    return {};
}

std::string Number(const nlohmann::json& value, const std::string& key, int low, int& out) {
    if (!Whole(value, low)) return fmt::format("\"{}\" must be a whole number from {} to {}, not {}", key, low, kMaxValue, value.dump());
    out = value.get<int>();
    return {};
}

}  // namespace

std::string ApplyOverrides(const nlohmann::json& overrides, game::Balance& b) {
    if (!overrides.is_object()) return "the overrides must be one JSON object";
    for (const auto& [key, value] : overrides.items()) {
        std::string error;
        if (key == "spawn_price") {
            error = Table(value, key, 1, b.spawnPrice);
        } else if (key == "target_spawn_count") {
            error = Table(value, key, 1, b.targetSpawnCount);
        } else if (key == "camp_wood") {
            error = Table(value, key, 1, b.woodFillCount);
        } else if (key == "chest_coins_per_level") {
            error = Number(value, key, 0, b.chestCoinsPerLevel);
        } else if (key == "starter_pack_coins") {
            error = Number(value, key, 0, b.starterPackCoins);
        } else if (key == "stage_coins_base") {
            error = Number(value, key, 0, b.stageCoinsBase);
        } else if (key == "stage_coins_step") {
            error = Number(value, key, 0, b.stageCoinsStep);
        } else if (key == "wood_pickup") {
            // Read into a local list first, since Table checks the entries but neither their count
            // nor their order: [5, 2] passes it and is refused below.
            std::vector<int> range;
            error = Table(value, key, 0, range);
            if (error.empty() && (range.size() != 2 || range[0] > range[1])) {
                error = "\"wood_pickup\" must be [low, high] with low <= high";
            }
            if (error.empty()) {
                b.woodPickupLow = range[0];
                b.woodPickupHigh = range[1];
            }
        } else {
            error = fmt::format("unknown balance value \"{}\"", key);
        }
        // Keys handled before the refused one are already written to `b`, so after an error the
        // balance is partly changed.
        if (!error.empty()) return error;
    }
    return {};
}

std::string ReadOverrides(const std::filesystem::path& file, nlohmann::json& overrides) {
    std::ifstream in(file);
    if (!in) return fmt::format("cannot read the overrides {}", file.string());
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests.
    overrides = nlohmann::json::parse(in, nullptr, false);
    if (overrides.is_discarded()) return fmt::format("the overrides {} are not JSON", file.string());
    game::Balance probe = game::Balance::Defaults();
    if (std::string error = ApplyOverrides(overrides, probe); !error.empty()) {
        return fmt::format("the overrides {}: {}", file.string(), error);
    }
    return {};
}

}  // namespace lab
