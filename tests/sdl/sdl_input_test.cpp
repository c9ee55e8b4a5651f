/*
 * Pushes made-up SDL mouse and finger events through the platform's event pump and checks what the
 * engine's Input system reports. One Send is one frame: queue, pump, then a 1/60 s world step, so
 * pressed, held and released are checked between calls.
 */
#include <SDL2/SDL.h>

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "sdl_fixture.h"

namespace platform {
namespace {

// SDL_Event is a union, so the type decides which member is filled; `button` is dropped for
// motion. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion = {.type = type, .which = which, .x = x, .y = y};
    } else {
        event.button = {.type = type, .which = which, .button = button, .x = x, .y = y};
    }
    return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger = {.type = type, .fingerId = id, .x = x, .y = y};
    return event;
}

class SdlInputTest : public SdlWindowTest {
protected:
    engine::Input& Send(std::initializer_list<SDL_Event> events) {
        // SDL_PushEvent copies the event into its queue, so the loop's local copy may go away.
        for (SDL_Event event : events) SDL_PushEvent(&event);
        _platform->PumpEvents(_world);
        _world.Step(1.0f / 60.0f);
        return _world.System<engine::Input>();
    }
    engine::World _world;
};

TEST_F(SdlInputTest, LeftMouseButtonIsThePointer) {
    engine::Input& input = Send({Mouse(SDL_MOUSEMOTION, 40, 50), Mouse(SDL_MOUSEBUTTONDOWN, 100, 200)});
    EXPECT_TRUE(input.Pressed());
    EXPECT_EQ(input.Position(), glm::vec2(100, 200));
    Send({Mouse(SDL_MOUSEMOTION, 120, 210)});
    EXPECT_TRUE(input.Held());
    EXPECT_EQ(input.Position(), glm::vec2(120, 210));
    Send({Mouse(SDL_MOUSEBUTTONUP, 125, 215)});
    EXPECT_TRUE(input.Released());

    // Other buttons, and the mouse events SDL makes of touches, are not the pointer.
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
          Mouse(SDL_MOUSEBUTTONDOWN, 20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(input.Held());
    EXPECT_EQ(input.Position(), glm::vec2(125, 215));
}

TEST_F(SdlInputTest, TouchesArePlacedInTheWindowAndTheFirstFingerLeads) {
    _world.Time().multiTouchEnabled = false;
    // Finger coordinates are fractions of the window, which is 540 x 960 here: 0.5 * 540 = 270 and
    // 0.25 * 960 = 240. The ids 11, 22 and 33 are SDL's own, while Finger() gives an index counted
    // from 0.
    engine::Input& input = Send({Finger(SDL_FINGERDOWN, 11, 0.5f, 0.25f)});
    EXPECT_TRUE(input.Pressed());
    EXPECT_EQ(input.Position(), glm::vec2(270, 240));
    EXPECT_EQ(input.Finger(), 0);

    // A second finger is finger 1: ignored with multi-touch off, also once the first lifts.
    Send({Finger(SDL_FINGERDOWN, 22, 0.9f, 0.9f)});
    Send({Finger(SDL_FINGERMOTION, 11, 0.25f, 0.5f)});
    EXPECT_EQ(input.Position(), glm::vec2(135, 480));
    Send({Finger(SDL_FINGERUP, 11, 0.25f, 0.5f)});
    EXPECT_TRUE(input.Released());
    Send({Finger(SDL_FINGERMOTION, 22, 0.1f, 0.1f), Finger(SDL_FINGERUP, 22, 0.1f, 0.1f)});
    EXPECT_FALSE(input.Held());
    EXPECT_EQ(input.Position(), glm::vec2(135, 480));

    // With both lifted, the next touch is finger 0 again.
    Send({Finger(SDL_FINGERDOWN, 33, 0.0f, 1.0f)});
    EXPECT_TRUE(input.Pressed());
    EXPECT_EQ(input.Position(), glm::vec2(0, 960));
}

}  // namespace
}  // namespace platform
