/*
 * Attaches a virtual SDL game controller whose rumble callback writes into a vector, then checks
 * that haptic impacts reach it and that Medium is stronger than Light on both motors. The test
 * plays the event loop's part itself, handing over the device index on arrival and the instance id
 * on removal.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "platform/sdl/sdl_haptics.h"

namespace platform {
namespace {

struct Rumble {
    Uint16 low, high;
};

int Record(void* userdata, Uint16 low, Uint16 high) {
    static_cast<std::vector<Rumble>*>(userdata)->push_back({low, high});
    return 0;
}

// A virtual game controller stands in for a plugged-in one.
TEST(SdlHaptics, PulsesRumbleTheControllerWhileOneIsPluggedIn) {
    SdlHaptics haptics;
    EXPECT_FALSE(haptics.HasController());
    haptics.Impact(engine::HapticImpact::Medium);  // nothing to rumble: nothing happens

    // SDL holds this address as the callback's userdata, so the vector has to outlive the attached
    // device.
    std::vector<Rumble> rumbles;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = &rumbles;
    desc.Rumble = &Record;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    haptics.OnDeviceAdded(device);
    ASSERT_TRUE(haptics.HasController());

    haptics.Impact(engine::HapticImpact::Light);
    haptics.Impact(engine::HapticImpact::Medium);
    ASSERT_EQ(rumbles.size(), 2u);
    EXPECT_GT(rumbles[0].low, 0);
    EXPECT_GT(rumbles[1].low, rumbles[0].low);
    EXPECT_GT(rumbles[1].high, rumbles[0].high);

    // Removal goes by instance id, not by device index; a short open yields the id, and the close
    // balances it.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    haptics.OnDeviceRemoved(id);
    EXPECT_FALSE(haptics.HasController());
    SDL_JoystickDetachVirtual(device);
}

}  // namespace
}  // namespace platform
