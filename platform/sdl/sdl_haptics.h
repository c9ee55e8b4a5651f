#pragma once

#include <functional>

#include "engine/haptics/haptics.h"

struct _SDL_GameController;

namespace platform {

// Haptic pulses as controller rumble, on the first controller that is
// plugged in; with none, a pulse does nothing. The controllers are looked for
// at the first pulse, not on the way to the first frame.
class SdlHaptics final : public engine::HapticsBackend {
public:
    // `beforeStart`: run once before SDL's controller subsystem starts; SDL
    // counts subsystem starts without a lock, so another thread's must be over.
    explicit SdlHaptics(std::function<void()> beforeStart = {});
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Impact(engine::HapticImpact impact) override;
    // Picks up controllers plugged in or out since the last call (SDL tells
    // of them once the first pulse has started the subsystem).
    void OnDeviceAdded(int deviceIndex);
    void OnDeviceRemoved(int instanceId);
    bool HasController() const { return _controller != nullptr; }

private:
    // Starts the subsystem and takes a controller already plugged in; once.
    void Start();

    std::function<void()> _beforeStart;
    bool _started = false;
    bool _ready = false;
    _SDL_GameController* _controller = nullptr;
};

}  // namespace platform
