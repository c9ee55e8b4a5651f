#pragma once

#include "engine/haptics/haptics.h"

struct _SDL_GameController;

namespace platform {

// Haptic pulses as controller rumble, on the first controller that is
// plugged in; with none, a pulse does nothing.
class SdlHaptics final : public engine::HapticsBackend {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Impact(engine::HapticImpact impact) override;
    // Picks up controllers plugged in or out since the last call.
    void OnDeviceAdded(int deviceIndex);
    void OnDeviceRemoved(int instanceId);
    bool HasController() const { return _controller != nullptr; }

private:
    bool _ready = false;
    _SDL_GameController* _controller = nullptr;
};

}  // namespace platform
