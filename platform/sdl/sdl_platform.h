#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <vector>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/platform.h"
#include "engine/render/render_list.h"
#include "engine/ui/ui_draw_list.h"
#include "platform/gl/gl_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_haptics.h"
#include "platform/sdl/wake_margin.h"
#include "platform/sdl/window_placement.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

struct SdlPlatformSettings {
    std::string title = "Mergelane";
    int width = 540;  // portrait
    int height = 960;
    bool hidden = false;
    bool audio = true;  // off: no device is opened and the game is silent
    // Smooth edges by multisampling: forced on or off, or when unset, on
    // hardware renderers only.
    std::optional<bool> antialiasing;
    // Set up big worlds on two threads, on the software renderer only:
    // forced on or off, or when unset, when it has cores to spare.
    std::optional<bool> twoDrawingThreads;
    // Where the baked font is kept between starts; none, baked at each start.
    std::filesystem::path fontCache;
    // Where the linked programs are kept between starts; none, built at each start.
    std::filesystem::path programCache;
    // Where the window was left last time (its size instead of width and
    // height), brought onto a display that exists; none, centred.
    std::optional<WindowPlacement> placement;
    // Told whenever the window is moved, resized or made fullscreen or not.
    std::function<void(const WindowPlacement&)> placementChanged;
    // Fullscreen, the game keeps at most this width for its height (the
    // portrait reference's), between black bars.
    float letterboxAspect = 1080.0f / 1920.0f;
};

// The desktop backend: a resizable window with an OpenGL 3.3 core context,
// the mouse or a touch screen as the engine's pointer, frame pacing by the
// world's target frame rate and vertical sync settings. While it lives it is
// the process's audio (SDL_mixer) and haptics (controller rumble) backend.
class SdlPlatform final : public engine::Platform {
public:
    // Nothing, with the reason in `error`, when no window or GL context can be had.
    static std::unique_ptr<SdlPlatform> Create(const SdlPlatformSettings& settings, std::string& error);
    // The same; `noDisplay` tells "nothing to show a window on here" (no video
    // device, window or OpenGL 3.3 context) from a fault of the backend.
    static std::unique_ptr<SdlPlatform> Create(const SdlPlatformSettings& settings, std::string& error,
                                               bool& noDisplay);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool PumpEvents(engine::World& world) override;
    float NextFrameSeconds() override;
    void Present(engine::World& world) override;
    bool SaveScreenshot(const std::filesystem::path& path) override;
    // The last presented frame, drawn again offscreen and read back, RGBA
    // rows top first; false before the first frame.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);

    // Longest frame NextFrameSeconds reports, so that a stall does not throw
    // the game forward.
    static constexpr float kMaxFrameSeconds = 1.0f / 3.0f;

    glm::ivec2 WindowSize() const;
    void ResizeWindow(glm::ivec2 size);
    // F11 and Alt+Enter: fullscreen on the window's display, or back.
    void ToggleFullscreen();
    bool Fullscreen() const;
    // The part of the window the game fills, in window coordinates: all of
    // it, or fullscreen its letterboxed column. The engine's screen is its size.
    DesktopRect GameArea() const;
    const WindowPlacement& Placement() const { return _placement; }
    // A key of the window's keyboard, by SDL's name of it.
    void PressKey(engine::World& world, std::string_view key) override;
    GlRenderer& Renderer() { return *_renderer; }
    SdlAudio* Audio() { return _audio.get(); }

private:
    SdlPlatform() = default;
    // The renderer's second drawing thread, when it has one to gain.
    void StartDrawingWorker(std::optional<bool> forced);
    void ApplyFrameSettings(const engine::World& world);
    void Draw(GlRenderer::Target target);
    void WaitForTargetFrameRate();
    void HandleEvent(engine::World& world, const SDL_Event& event);
    void HandleWindowEvent(engine::World& world, const SDL_Event& event);
    void HandleKey(engine::World& world, std::string_view key, bool alt);
    // Notes where the window is now and tells the settings' listener.
    void NotePlacement();
    // Touch fingers as small numbers, the first one down 0, so the mouse and a
    // finger read the same to the engine.
    int FingerNumber(std::int64_t touchFinger, bool down);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<SdlAudio> _audio;
    std::unique_ptr<SdlHaptics> _haptics;
    std::map<std::int64_t, int> _fingers;
    bool _presented = false;
    // What the last frame showed, kept to draw it again for a screenshot.
    engine::RenderList _list;
    bool _hasCamera = false;
    std::vector<engine::UiDrawItem> _ui;
    // What the cameras drawn over the widgets show, in scene order.
    std::vector<engine::RenderList> _overUi;
    glm::ivec2 _drawnPixels{0};  // the game's part of the window
    glm::ivec2 _drawnScreen{0};
    glm::ivec2 _windowPixels{0};
    glm::ivec2 _letterboxPixels{0};  // where the game's part starts, from the left
    bool Letterboxed() const { return _drawnPixels != _windowPixels; }

    std::uint64_t _counterFrequency = 1;
    std::uint64_t _lastFrameCounter = 0;
    std::uint64_t _frameDue = 0;  // when the next frame may start under the cap
    WakeMargin _wakeMargin;
    int _targetFrameRate = -1;
    int _vSyncCount = -2;  // none applied yet
    WindowPlacement _placement;
    std::function<void(const WindowPlacement&)> _placementChanged;
    float _letterboxAspect = 1.0f;
};

}  // namespace platform
