/*
 * Drives a real SDL window with made-up events and checks what the game world and the platform
 * make of them. A helper pushes a batch on SDL's queue, pumps the platform and steps the world
 * once, and the tests then read the outcome. The fullscreen test is one long sequence: its area,
 * pointer and pixel checks depend on fullscreen having been entered first, and it leaves
 * fullscreen at the end.
 */
#include <SDL2/SDL.h>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/lifecycle/app_lifecycle.h"
#include "engine/scene/world.h"
#include "sdl_fixture.h"

namespace platform {
namespace {

class SdlWindowMannersTest : public SdlWindowTest {
protected:
    // Puts the window back to windowed and hidden even when a test stopped at a failed ASSERT
    // while fullscreen. With no platform there is nothing to put back.
    void TearDown() override {
        if (_platform == nullptr) return;
        if (_platform->Fullscreen()) _platform->ToggleFullscreen();
        SDL_HideWindow(SDL_GL_GetCurrentWindow());
    }

    // SDL_PushEvent copies the event, so the loop variable may go away. The whole list shares one
    // pump and one step, and an empty list still runs that frame.
    void Send(std::initializer_list<SDL_Event> events) {
        for (SDL_Event event : events) SDL_PushEvent(&event);
        _platform->PumpEvents(_world);
        _world.Step(1.0f / 60.0f);
    }
    SDL_Event Window(SDL_WindowEventID what) const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window = {.type = SDL_WINDOWEVENT, .windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow()),
                        .event = static_cast<Uint8>(what)};
        return event;
    }
    static SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key = {.type = SDL_KEYDOWN, .state = SDL_PRESSED, .repeat = repeat};
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        return event;
    }

    engine::World _world;
};

TEST_F(SdlWindowMannersTest, TheWindowsFocusAndMinimisingReachTheAppsLife) {
    engine::AppLifecycle& life = _world.System<engine::AppLifecycle>();
    Send({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(life.Paused());
    EXPECT_FALSE(life.Focused());
    // Both events arrive in one frame: regaining focus must not end the pause while the window is
    // still minimised.
    Send({Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(life.Paused()) << "still minimised";
    Send({Window(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(life.Paused());
    EXPECT_TRUE(life.Focused());
}

TEST_F(SdlWindowMannersTest, KeysReachTheGameAndF11OrAltEnterToggleTheLetterboxedFullscreen) {
    Send({Key(SDLK_ESCAPE)});
    EXPECT_TRUE(_world.System<engine::Input>().KeyPressed("Escape"));
    Send({Key(SDLK_ESCAPE, KMOD_NONE, 1)});
    EXPECT_FALSE(_world.System<engine::Input>().KeyPressed("Escape")) << "a held key presses once";

    // SDL makes only a shown window fullscreen.
    SDL_ShowWindow(SDL_GL_GetCurrentWindow());
    Send({Key(SDLK_F11)});
    if (!_platform->Fullscreen()) GTEST_SKIP() << "this video driver has no fullscreen";
    Send({});  // the display's size arrives as an event
    const glm::ivec2 window = _platform->WindowSize();
    const DesktopRect area = _platform->GameArea();
    ASSERT_GT(window.x, area.size.x) << "a landscape display";
    EXPECT_EQ(area.size.y, window.y);
    // Whole-pixel centring: an area 608 wide in a window 1920 wide starts at 656.
    EXPECT_EQ(area.position.x, (window.x - area.size.x) / 2);
    EXPECT_EQ(glm::ivec2(engine::Screen::Width(), engine::Screen::Height()), area.size);
    EXPECT_FALSE(_world.System<engine::Input>().KeyPressed("F11")) << "the window's own key";

    // The pointer is read in the game's own column.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    // With the area starting at 656, this press at window x 686 must read as 30.
    down.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = area.position.x + 30, .y = 40};
    Send({down});
    EXPECT_EQ(_world.System<engine::Input>().Position(), glm::vec2(30.0f, 40.0f));

    // The whole window is drawn and shot: the game between black bars.
    RunFrame(_world);
    const Frame frame = Read();
    ASSERT_EQ(glm::ivec2(frame.width, frame.height), window);  // no high-density display here
    // Half a bar's width in from either edge is the middle of that bar: for a 656 bar in a 1920
    // window, x is 328 and 1592.
    EXPECT_EQ(frame.At(area.position.x / 2, window.y / 2), glm::ivec3(0));
    EXPECT_EQ(frame.At(window.x - area.position.x / 2, window.y / 2), glm::ivec3(0));
    EXPECT_NE(frame.At(window.x / 2, window.y / 2), glm::ivec3(0)) << "the sky's clear colour";

    Send({Key(SDLK_RETURN, KMOD_LALT)});
    EXPECT_FALSE(_platform->Fullscreen());
    EXPECT_EQ(_platform->GameArea().size, _platform->WindowSize());
    EXPECT_FALSE(_platform->Placement().fullscreen);
}

}  // namespace
}  // namespace platform
