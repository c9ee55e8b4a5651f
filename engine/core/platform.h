#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

class World;

// The short list of what a backend (headless or windowed) does for the main
// loop. Everything else a backend provides sits behind the engine's audio,
// haptics and input interfaces.
class Platform {
public:
    virtual ~Platform() = default;

    // Feeds this frame's window and pointer events to the engine; false once
    // the player asked to quit (window closed).
    virtual bool PumpEvents(World& world) = 0;
    // Real seconds of the frame about to run: fixed 1/60 headless, measured
    // (and capped after a stall) in a window.
    virtual float NextFrameSeconds() = 0;
    // Draws the frame; nothing headless.
    virtual void Present(World& world) = 0;
    // Writes the last presented frame as PNG; false (with a log line) where
    // nothing is drawn or the file cannot be written.
    virtual bool SaveScreenshot(const std::filesystem::path& path) = 0;
    // A key press that did not come through the window (the automation
    // protocol's), handled as one that did: the window's own keys act at
    // once, the others reach the engine's input for the next frame.
    virtual void PressKey(World& world, std::string_view key);
};

}  // namespace engine
