#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/haptics/haptics.h"

namespace platform {

// Vibrates nothing; records "light" and "medium" for the automation protocol.
class RecordingHapticsBackend final : public engine::HapticsBackend {
public:
    void Impact(engine::HapticImpact impact) override {
        _pulses.emplace_back(engine::HapticImpactName(impact));
    }

    const std::vector<std::string>& Pulses() const { return _pulses; }
    std::vector<std::string> Since(std::size_t since) const {
        if (since >= _pulses.size()) return {};
        return {_pulses.begin() + static_cast<std::ptrdiff_t>(since), _pulses.end()};
    }
    void Clear() { _pulses.clear(); }

private:
    std::vector<std::string> _pulses;
};

}  // namespace platform
