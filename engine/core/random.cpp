#include "engine/core/random.h"

#include <random>

#include "engine/core/runtime.h"

namespace engine {
namespace {

constexpr std::uint64_t kStartSeed = 0x6d65726765ULL;

struct RandomSource {
    std::mt19937_64 engine{kStartSeed};
};

std::mt19937_64& Source() { return Runtime::Current().Get<RandomSource>().engine; }

}  // namespace

void Random::Seed(std::uint64_t seed) { Source().seed(seed); }

void Random::Reset() { Seed(kStartSeed); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Unbiased: reject the tail that does not fill a whole span.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw = 0;
    do {
        draw = Source()();
    } while (draw >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both ends reachable.
    constexpr std::uint64_t kMax = (1ULL << 24) - 1;
    return static_cast<float>(Source()() >> 40) / static_cast<float>(kMax);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace engine
