/*
 * Turns JSON values into glm vectors for the asset parsers. Both public readers look the key up
 * first, so only an absent key gives the fallback; a present null counts as malformed. They share
 * ReadNumbers, and a failure leaves the reason in `error`.
 */
#include "engine/render/asset_json.h"

#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Writes consecutive floats from `out`, so `maxCount` must not exceed the room there. A failure
// midway leaves earlier elements written, so callers drop the target.
bool ReadNumbers(const nlohmann::json& value, std::size_t minCount, std::size_t maxCount,
                 float* out) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

std::optional<glm::vec4> ParseHexColor(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 1 and stays so for "#rrggbb": "#ff8000" gives (1, 0.502, 0, 1).
    glm::vec4 color(1.0f);
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const std::string pair = text.substr(i, 2);
        char* end = nullptr;
        const long byte = std::strtol(pair.c_str(), &end, 16);
        // "8g" stops after one digit, which rejects the whole colour.
        if (end != pair.c_str() + 2) return std::nullopt;
        color[static_cast<glm::length_t>(channel)] = static_cast<float>(byte) / 255.0f;
    }
    return color;
}

}  // namespace

std::optional<glm::vec3> ReadVec3(const nlohmann::json& object, const char* key,
                                  const glm::vec3& fallback, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    glm::vec3 value(0.0f);
    if (!ReadNumbers(*it, 3, 3, &value.x)) {
        error = fmt::format("\"{}\" must be [x, y, z], got {}", key, it->dump());
        return std::nullopt;
    }
    return value;
}

std::optional<glm::vec4> ReadColor(const nlohmann::json& object, const char* key,
                                   const glm::vec4& fallback, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (it->is_string()) {
        // A malformed string falls through to the shared error below.
        if (auto color = ParseHexColor(it->get<std::string>())) return color;
    } else {
        glm::vec4 color(1.0f);
        if (ReadNumbers(*it, 3, 4, &color.x)) return color;
    }
    error = fmt::format("\"{}\" must be [r, g, b(, a)] or \"#rrggbb(aa)\", got {}", key, it->dump());
    return std::nullopt;
}

}  // namespace engine
