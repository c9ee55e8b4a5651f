/*
 * Clamps the share, finds the first colour key at or above it and blends from the key before,
 * always opaque.
 */
#include "game/core/hp_color.h"

#include <algorithm>
#include <array>

#include <glm/glm.hpp>

namespace game {
namespace {

struct ColorKey {
    glm::vec3 color;
    float time;
};

// Times must ascend, or the search picks the wrong neighbours.
constexpr std::array<ColorKey, 4> kHpColors{{
    {{1.0f, 0.0f, 0.0f}, 0.0f},
    {{1.0f, 144.0f / 255.0f, 0.0f}, 0.5f},
    {{180.0f / 255.0f, 1.0f, 0.0f}, 0.7f},
    {{0.0f, 1.0f, 0.0f}, 1.0f},
}};

}  // namespace

glm::vec4 HpColor(float value) {
    const float t = std::clamp(value, 0.0f, 1.0f);
    for (std::size_t i = 1; i < kHpColors.size(); ++i) {
        const ColorKey& high = kHpColors[i];
        if (t > high.time) continue;
        const ColorKey& low = kHpColors[i - 1];
        // A share of 0.6 lies between 0.5 and 0.7, so k is about 0.5.
        const float k = (t - low.time) / (high.time - low.time);
        return {glm::mix(low.color, high.color, k), 1.0f};
    }
    return {kHpColors.back().color, 1.0f};
}

}  // namespace game
