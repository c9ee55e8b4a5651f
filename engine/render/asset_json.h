#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// Reads [x, y, z]; `fallback` when the key is absent. Sets `error` and returns
// nothing when the value is present but malformed.
std::optional<glm::vec3> ReadVec3(const nlohmann::json& object, const char* key,
                                  const glm::vec3& fallback, std::string& error);

// Colours are [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
std::optional<glm::vec4> ReadColor(const nlohmann::json& object, const char* key,
                                   const glm::vec4& fallback, std::string& error);

}  // namespace engine
