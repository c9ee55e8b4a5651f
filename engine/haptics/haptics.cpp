/*
 * Sends haptic pulses to a backend pointer kept in the calling thread's runtime, or nowhere when
 * it is null.
 */
#include "engine/haptics/haptics.h"

#include "engine/core/runtime.h"

namespace engine {
namespace {

struct InstalledHaptics {
    HapticsBackend* backend = nullptr;
};

// Returned by reference so that SetBackend can assign through it.
HapticsBackend*& Installed() { return Runtime::Current().Get<InstalledHaptics>().backend; }

}  // namespace

std::string_view HapticImpactName(HapticImpact impact) {
    return impact == HapticImpact::Light ? "light" : "medium";
}

void Haptics::Impact(HapticImpact impact) {
    if (HapticsBackend* backend = Installed()) backend->Impact(impact);
}

void Haptics::SetBackend(HapticsBackend* backend) { Installed() = backend; }
HapticsBackend* Haptics::Backend() { return Installed(); }

}  // namespace engine
