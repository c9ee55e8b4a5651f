#pragma once

#include <string_view>

namespace engine {

enum class HapticImpact { Light, Medium };

// "light" or "medium": the names the automation protocol reports.
std::string_view HapticImpactName(HapticImpact impact);

// What a platform does for a haptic pulse (phone vibration, controller rumble,
// or a recording headless).
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Impact(HapticImpact impact) = 0;
};

// The entry the game calls (its runtime's backend). With no backend set, pulses do nothing.
class Haptics {
public:
    static void Light() { Impact(HapticImpact::Light); }
    static void Medium() { Impact(HapticImpact::Medium); }
    static void Impact(HapticImpact impact);

    // The backend is not owned; pass nullptr before it goes away.
    static void SetBackend(HapticsBackend* backend);
    static HapticsBackend* Backend();
};

}  // namespace engine
