#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/journal.h"
#include "engine/haptics/haptics.h"

namespace platform {

// Vibrates nothing; records "light" and "medium" for the automation protocol.
class RecordingHapticsBackend final : public engine::HapticsBackend {
public:
    void Impact(engine::HapticImpact impact) override {
        _pulses.Add(std::string(engine::HapticImpactName(impact)));
    }

    // The newest pulses (see engine::Journal); the next index is Count().
    std::vector<std::string> Pulses() const { return _pulses.Since(0); }
    std::vector<std::string> Since(std::size_t since) const { return _pulses.Since(since); }
    std::size_t Count() const { return _pulses.Count(); }
    void Clear() { _pulses.Clear(); }

private:
    engine::Journal<std::string> _pulses;
};

}  // namespace platform
