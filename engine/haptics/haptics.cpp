/*
 * Forwards haptic pulses to one process-wide backend pointer, which is null until SetBackend is
 * called.
 */
#include "engine/haptics/haptics.h"

namespace engine {
namespace {

HapticsBackend*& Installed() {
    static HapticsBackend* backend = nullptr;
    return backend;
}

}  // namespace

std::string_view HapticImpactName(HapticImpact impact) {
    // Any value but Light reads as medium, so a new impact needs its own case here.
    return impact == HapticImpact::Light ? "light" : "medium";
}

void Haptics::Impact(HapticImpact impact) {
    if (HapticsBackend* backend = Installed()) backend->Impact(impact);
}

void Haptics::SetBackend(HapticsBackend* backend) { Installed() = backend; }
HapticsBackend* Haptics::Backend() { return Installed(); }

}  // namespace engine
