/*
 * Holds at most one open game controller and turns impacts into rumble on it. The constructor
 * tries the devices already present, and the two device handlers then follow plugging in and out.
 * While one is held, others that appear are ignored.
 */
#include "platform/sdl/sdl_haptics.h"

#include <SDL2/SDL.h>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace platform {

SdlHaptics::SdlHaptics() {
    _ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_ready) return;
    for (int i = 0; i < SDL_NumJoysticks() && _controller == nullptr; ++i) OnDeviceAdded(i);
}

SdlHaptics::~SdlHaptics() {
    if (_controller != nullptr) SDL_GameControllerClose(_controller);
    // SDL counts the starts of a subsystem, so only a start that succeeded is given back.
    if (_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::OnDeviceAdded(int deviceIndex) {
    if (!_ready || _controller != nullptr || !SDL_IsGameController(deviceIndex)) return;
    _controller = SDL_GameControllerOpen(deviceIndex);
    if (_controller != nullptr) {
        engine::Log::Info(fmt::format("Rumble on controller {}", SDL_GameControllerName(_controller)));
    }
}

// Takes the instance id, which stays with a device while it is connected, unlike the index
// OnDeviceAdded gets. Removal of some other controller changes nothing.
void SdlHaptics::OnDeviceRemoved(int instanceId) {
    if (_controller == nullptr) return;
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(_controller);
    if (SDL_JoystickInstanceID(joystick) != instanceId) return;
    SDL_GameControllerClose(_controller);
    _controller = nullptr;
}

void SdlHaptics::Impact(engine::HapticImpact impact) {
    if (_controller == nullptr) return;
    const bool light = impact == engine::HapticImpact::Light;
    // Low- and high-frequency motor strength and length of a phone's light and medium taps.
    SDL_GameControllerRumble(_controller, light ? 0x2800 : 0x6000, light ? 0x5000 : 0xA000, light ? 35 : 70);
}

}  // namespace platform
