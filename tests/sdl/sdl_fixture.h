#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/resource/resources.h"
#include "platform/sdl/sdl_platform.h"

namespace platform {

// A window on SDL's offscreen driver (EGL on the software renderer) unless
// the caller chose a driver, so that these tests need no display.
// One window for the whole suite, made once and kept to the end: the GL
// drivers are loaded once, as in the game.
class SdlWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool tried = false;
        if (tried) return;
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        // No audio device: sound has its own tests, on the disk driver.
        // Two drawing threads whatever the cores, to test them anywhere.
        _platform = SdlPlatform::Create({.hidden = true, .audio = false, .twoDrawingThreads = true}, Error()).release();
    }
    static std::string& Error() {
        static std::string error;
        return error;
    }

    void SetUp() override {
        if (_platform == nullptr) GTEST_SKIP() << "no OpenGL context can be had here: " << Error();
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        _platform->ResizeWindow({540, 960});
        engine::World settle;
        _platform->PumpEvents(settle);
    }

public:
    struct Frame {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        glm::ivec3 At(int x, int y) const {
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            return {rgba[i], rgba[i + 1], rgba[i + 2]};
        }
    };

protected:
    // Events in, one frame stepped, the frame drawn.
    void RunFrame(engine::World& world) {
        ASSERT_TRUE(_platform->PumpEvents(world));
        world.Step(_platform->NextFrameSeconds());
        _platform->Present(world);
    }

    Frame Read() {
        Frame frame;
        EXPECT_TRUE(_platform->ReadFrame(frame.rgba, frame.width, frame.height));
        return frame;
    }

    static inline SdlPlatform* _platform = nullptr;
};

}  // namespace platform
