#pragma once

#include <cstdint>
#include <limits>

namespace game {

inline constexpr std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max()
                                                              : a + b;
}

inline constexpr std::uint64_t SaturatingMul(std::uint64_t a, std::uint64_t b) {
    if (a == 0 || b == 0) return 0;
    return a > std::numeric_limits<std::uint64_t>::max() / b ? std::numeric_limits<std::uint64_t>::max()
                                                              : a * b;
}

// A unit's strength by unit level: damage 2^L, hit points 5 x 2^L. Levels
// from kLastStatLevel on hold its stats, so that 64 bits never overflow.
struct UnitStats {
    static constexpr int kLastStatLevel = 60;

    std::uint64_t damage = 1;
    std::uint64_t hp = 5;

    static constexpr UnitStats OfLevel(int level) {
        const int shift = level < 0 ? 0 : (level > kLastStatLevel ? kLastStatLevel : level);
        const std::uint64_t damage = std::uint64_t{1} << shift;
        return {damage, damage * 5};
    }

    // What the unit can deal before it falls.
    constexpr std::uint64_t TotalDamage() const { return hp / damage * damage; }
};

}  // namespace game
