#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace game {

class Unit;

// What the run and the units ask of the player's army: releasing a unit
// that left the run, a freed ally joining it, and the army's strength that
// sizes a boss. The hub answers for the unit manager (Managers::Army).
class Roster {
public:
    virtual void ReturnUnit(Unit* unit) = 0;
    virtual Unit* SpawnCageUnit(const glm::vec3& position, int level) = 0;
    virtual std::uint64_t GetUnitBestDamage() const = 0;
    virtual std::uint64_t GetUnitTotalDamage() const = 0;
    virtual std::uint64_t GetOneKillCut() const = 0;

protected:
    ~Roster() = default;
};

}  // namespace game
