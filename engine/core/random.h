#pragma once

#include <cstdint>

namespace engine {

// The one seedable random source of a game (its runtime's). Integer draws are uniform
// over [a, b) (b excluded), real draws uniform over [a, b] in single precision.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Back to the sequence a fresh process draws.
    static void Reset();
    // a when b <= a, as a range with nothing in it.
    static int Range(int a, int b);
    static float Range(float a, float b);
    // Uniform over [0, 1].
    static float Value();
};

}  // namespace engine
