#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

// What the generator reads of the army standing on the board.
struct ArmyStrength {
    std::uint64_t bestDamage = 0;  // largest damage one unit deals before it falls
    std::uint64_t totalDamage = 0;  // largest such sum over one column
    std::uint64_t oneKillCut = 0;   // largest single hit
};

// The random draws the generator makes, in the order it makes them.
class StageDraws {
public:
    virtual ~StageDraws() = default;
    // Uniform over [a, b), b excluded.
    virtual int Int(int a, int b) = 0;
    // Uniform over [a, b] in single precision.
    virtual float Real(float a, float b) = 0;
};

// Draws from the engine's one random source.
class EngineDraws final : public StageDraws {
public:
    int Int(int a, int b) override;
    float Real(float a, float b) override;
};

// A fresh description for stage level `level` (5 or more): rows of ordinary
// enemies sized from the strongest single hit, scattered with boxes, charges,
// wood and, on the harder balance levels, caged allies; then wall rows whose
// every column adds up to exactly the wall budget; " B" on every stage level
// divisible by 11. `highLevel` is the stored highest level (unit level + 1).
std::string GenerateStage(int level, const ArmyStrength& army, int highLevel, StageDraws& draws);

}  // namespace game
