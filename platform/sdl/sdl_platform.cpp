#include "platform/sdl/sdl_platform.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <string_view>

#include <fmt/format.h>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_list.h"
#include "engine/input/input.h"
#include "engine/lifecycle/app_lifecycle.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_draw_list.h"
#include "platform/sdl/sdl_gl_worker.h"
#include "platform/sdl/window_icon.h"

namespace platform {
namespace {

// Below this many cores a second drawing thread only takes the raster
// threads' turns: with four, a run's frames took 30 % longer.
constexpr int kSplitFromCores = 8;
// A remembered window is never opened smaller than this.
constexpr glm::ivec2 kMinimumWindow{180, 320};
// How long a paused game's loop sleeps for events: a third of the frames
// and their work, and still short enough that the steps (at most four a
// frame) count the whole of real time.
constexpr int kPausedWaitMs = 50;

// The usable area of every display, the primary first.
std::vector<DesktopRect> Displays() {
    std::vector<DesktopRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 && SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        displays.push_back({{bounds.x, bounds.y}, {bounds.w, bounds.h}});
    }
    return displays;
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformSettings& settings, std::string& error) {
    bool noDisplay = false;
    return Create(settings, error, noDisplay);
}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformSettings& settings, std::string& error,
                                                 bool& noDisplay) {
    noDisplay = true;
    // Touch is read as touch; the mouse events SDL would make of it too would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("SDL video cannot start: {}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    glm::ivec2 position{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    glm::ivec2 size{settings.width, settings.height};
    if (settings.placement) {
        const DesktopRect placed = PlaceOnDisplays(settings.placement->windowed, Displays(), kMinimumWindow);
        position = placed.position;
        size = placed.size;
    }
    platform->_window = SDL_CreateWindow(settings.title.c_str(), position.x, position.y, size.x, size.y, flags);
    if (platform->_window == nullptr) {
        error = fmt::format("no window: {}", SDL_GetError());
        return nullptr;
    }
    SetWindowIcon(platform->_window);
    platform->_letterboxAspect = settings.letterboxAspect;
    platform->NotePlacement();
    if (settings.placement && settings.placement->fullscreen) platform->ToggleFullscreen();
    // Told only of changes from here on.
    platform->_placementChanged = settings.placementChanged;
    platform->_context = SDL_GL_CreateContext(platform->_window);
    if (platform->_context == nullptr) {
        error = fmt::format("no OpenGL 3.3 core context: {}", SDL_GetError());
        return nullptr;
    }
    noDisplay = false;
    // The font is read here, not on a thread while the driver loads: that
    // saved 2 ms, but a thread running while the driver was loaded crashed
    // the leak checker's walk of thread-local storage.
    platform->_renderer = GlRenderer::Create(settings.antialiasing, error, settings.fontCache, settings.programCache);
    if (!platform->_renderer) return nullptr;
    platform->StartDrawingWorker(settings.twoDrawingThreads);

    engine::EnsureRenderAssetLoaders();
    platform->_haptics = std::make_unique<SdlHaptics>();
    engine::Haptics::SetBackend(platform->_haptics.get());
    // After every other subsystem: SDL counts their starts without a lock,
    // and the audio starts on a thread of its own.
    if (settings.audio) {
        platform->_audio = std::make_unique<SdlAudio>();
        engine::Audio::SetBackend(platform->_audio.get());
    }
    const DesktopRect area = platform->GameArea();
    engine::Screen::SetSize(area.size.x, area.size.y);
    platform->_counterFrequency = SDL_GetPerformanceFrequency();
    const GlRenderer& renderer = *platform->_renderer;
    const DesktopRect& windowed = platform->_placement.windowed;
    engine::Log::Info(fmt::format("Window {} x {} at {}, {}{} on {}, OpenGL {} ({}{})", windowed.size.x,
                                  windowed.size.y, windowed.position.x, windowed.position.y,
                                  platform->Fullscreen() ? fmt::format(", fullscreen, the game {} x {}", area.size.x,
                                                                       area.size.y)
                                                         : std::string(),
                                  SDL_GetCurrentVideoDriver(),
                                  reinterpret_cast<const char*>(glGetString(GL_VERSION)), renderer.RendererName(),
                                  renderer.Software() ? ", software" : ""));
    engine::Log::Info(renderer.Samples() > 1
                          ? fmt::format("Anti-aliasing on ({} samples a pixel)", renderer.Samples())
                          : std::string("Anti-aliasing off"));
    // SDL falls back to an invisible window when there is no display; say so
    // unless that was asked for (tests and screenshots ask for it).
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        engine::Log::Warning("No display found: the window is offscreen and nothing can be seen; "
                             "set DISPLAY, or run with --headless");
    }
    return platform;
}

void SdlPlatform::StartDrawingWorker(std::optional<bool> forced) {
    if (!_renderer->Software() || !forced.value_or(SDL_GetCPUCount() >= kSplitFromCores)) return;
    // Unless forced, only where it can draw into the window itself: elsewhere
    // it would draw screenshots alone.
    const bool ownSurface = forced.has_value();
    std::string why;
    std::unique_ptr<GlWorker> worker = SdlGlWorker::Create(_window, ownSurface, why);
    if (worker && _renderer->AttachWorker(std::move(worker), why)) {
        engine::Log::Info("Big worlds are set up on two threads");
    } else {
        engine::Log::Info(fmt::format("Drawing on one thread: {}", why));
    }
}

SdlPlatform::~SdlPlatform() {
    if (_audio && engine::Audio::Backend() == _audio.get()) engine::Audio::SetBackend(nullptr);
    if (_haptics && engine::Haptics::Backend() == _haptics.get()) engine::Haptics::SetBackend(nullptr);
    _audio.reset();
    _haptics.reset();
    _renderer.reset();  // its GL objects go while the context is still current
    if (_context != nullptr) SDL_GL_DeleteContext(_context);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlPlatform::WindowSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    return {width, height};
}

void SdlPlatform::ResizeWindow(glm::ivec2 size) { SDL_SetWindowSize(_window, size.x, size.y); }

bool SdlPlatform::Fullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlPlatform::ToggleFullscreen() {
    const bool fullscreen = !Fullscreen();
    // The desktop's own mode on the window's display: no mode switch, and
    // the letterbox does the rest.
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::Warning(fmt::format("Fullscreen {}: {}", fullscreen ? "refused" : "cannot be left", SDL_GetError()));
        return;
    }
    if (!fullscreen) {
        // Not every driver gives the window its size back by itself.
        const DesktopRect& windowed = _placement.windowed;
        SDL_SetWindowSize(_window, windowed.size.x, windowed.size.y);
        SDL_SetWindowPosition(_window, windowed.position.x, windowed.position.y);
    }
    engine::Log::Info(fullscreen ? "Fullscreen" : "Windowed");
    NotePlacement();
}

DesktopRect SdlPlatform::GameArea() const {
    const glm::ivec2 window = WindowSize();
    return Fullscreen() ? LetterboxArea(window, _letterboxAspect) : DesktopRect{{0, 0}, window};
}

void SdlPlatform::NotePlacement() {
    WindowPlacement now = _placement;
    now.fullscreen = Fullscreen();
    // A fullscreen window's own size and place are the display's: the
    // window to come back to is the one before.
    const Uint32 flags = SDL_GetWindowFlags(_window);
    if (!now.fullscreen && (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) == 0) {
        SDL_GetWindowPosition(_window, &now.windowed.position.x, &now.windowed.position.y);
        now.windowed.size = WindowSize();
    }
    if (now == _placement) return;
    _placement = now;
    if (_placementChanged) _placementChanged(_placement);
}

bool SdlPlatform::PumpEvents(engine::World& world) {
    ApplyFrameSettings(world);
    // Paused, the loop waits for the window instead of spinning its frames.
    if (world.Paused()) SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) running = false;
        HandleEvent(world, event);
    }
    // A resize that arrived without its event (some drivers) still re-lays out the UI.
    const glm::ivec2 size = GameArea().size;
    if (size.x != engine::Screen::Width() || size.y != engine::Screen::Height()) {
        engine::Screen::SetSize(size.x, size.y);
    }
    return running;
}

void SdlPlatform::PressKey(engine::World& world, std::string_view key) { HandleKey(world, key, false); }

void SdlPlatform::HandleKey(engine::World& world, std::string_view key, bool alt) {
    if (key == "F11" || (alt && (key == "Return" || key == "Keypad Enter"))) {
        ToggleFullscreen();
        return;
    }
    world.System<engine::Input>().EnqueueKey(std::string(key));
}

void SdlPlatform::HandleWindowEvent(engine::World& world, const SDL_Event& event) {
    // Only the game's own window: the drawing worker may have a hidden one.
    if (event.window.windowID != SDL_GetWindowID(_window)) return;
    engine::AppLifecycle& life = world.System<engine::AppLifecycle>();
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const DesktopRect area = GameArea();
            engine::Screen::SetSize(area.size.x, area.size.y);
            NotePlacement();
            break;
        }
        case SDL_WINDOWEVENT_MOVED: NotePlacement(); break;
        case SDL_WINDOWEVENT_MINIMIZED: life.Report(engine::AppEvent::Minimised); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (life.Minimised()) life.Report(engine::AppEvent::Restored);
            NotePlacement();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!life.Focused()) life.Report(engine::AppEvent::FocusGained);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (life.Focused()) life.Report(engine::AppEvent::FocusLost);
            break;
        default: break;
    }
}

int SdlPlatform::FingerNumber(std::int64_t touchFinger, bool down) {
    if (auto it = _fingers.find(touchFinger); it != _fingers.end()) return it->second;
    if (!down) return -1;
    int number = 0;
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& entry) { return entry.second == number; })) {
        ++number;
    }
    _fingers.emplace(touchFinger, number);
    return number;
}

void SdlPlatform::HandleEvent(engine::World& world, const SDL_Event& event) {
    using Action = engine::PointerEvent::Action;
    engine::Input& input = world.System<engine::Input>();
    const glm::vec2 window(WindowSize());
    // The game's screen starts where its area does (to the right of a letterbox bar).
    const glm::vec2 origin(GameArea().position);
    switch (event.type) {
        case SDL_WINDOWEVENT: HandleWindowEvent(world, event); break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) break;
            HandleKey(world, SDL_GetKeyName(event.key.keysym.sym), (event.key.keysym.mod & KMOD_ALT) != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            input.Enqueue({event.type == SDL_MOUSEBUTTONDOWN ? Action::Down : Action::Up,
                           glm::vec2(event.button.x, event.button.y) - origin, 0});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.Enqueue({Action::Move, glm::vec2(event.motion.x, event.motion.y) - origin, 0});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int finger = FingerNumber(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (finger < 0) break;
            const Action action = event.type == SDL_FINGERDOWN ? Action::Down
                                  : event.type == SDL_FINGERUP ? Action::Up
                                                               : Action::Move;
            // Touch positions come as fractions of the window.
            input.Enqueue({action, glm::vec2(event.tfinger.x, event.tfinger.y) * window - origin, finger});
            if (action == Action::Up) _fingers.erase(event.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: _haptics->OnDeviceAdded(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: _haptics->OnDeviceRemoved(event.cdevice.which); break;
        default: break;
    }
}

void SdlPlatform::ApplyFrameSettings(const engine::World& world) {
    _targetFrameRate = world.Time().targetFrameRate;
    const int vSync = std::max(0, world.Time().vSyncCount);
    if (vSync == _vSyncCount) return;
    _vSyncCount = vSync;
    if (SDL_GL_SetSwapInterval(vSync) != 0 && vSync > 0) {
        engine::Log::Warning(fmt::format("Vertical sync {} unavailable: {}", vSync, SDL_GetError()));
    }
}

void SdlPlatform::WaitForTargetFrameRate() {
    // Vertical sync paces the frames when it is on; the target rate only without it.
    if (_targetFrameRate <= 0 || _vSyncCount > 0 || _lastFrameCounter == 0) {
        _frameDue = 0;
        return;
    }
    const auto frameTicks = static_cast<std::uint64_t>(static_cast<double>(_counterFrequency) / _targetFrameRate);
    // Each frame is due one period after the last one was due, not after it
    // began, so that a wake-up a little late is made up by the next wait; a
    // frame that ran long starts the count again.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    _frameDue = _frameDue == 0 || now > _frameDue + frameTicks ? _lastFrameCounter + frameTicks : _frameDue + frameTicks;
    // Sleep to within the margin, then watch the clock for the moment: a
    // yield would give the processor away for a whole time slice.
    const auto margin = static_cast<std::uint64_t>(_wakeMargin.Ms() * static_cast<double>(_counterFrequency) / 1000.0);
    for (std::uint64_t at = now; at < _frameDue; at = SDL_GetPerformanceCounter()) {
        const std::uint64_t left = _frameDue - at;
        if (left <= margin) continue;
        const std::uint64_t wake = _frameDue - margin;
        std::this_thread::sleep_for(std::chrono::microseconds((wake - at) * 1000000 / _counterFrequency));
        const std::uint64_t woke = SDL_GetPerformanceCounter();
        _wakeMargin.Overslept(woke > wake ? static_cast<double>(woke - wake) * 1000.0 / static_cast<double>(_counterFrequency)
                                          : 0.0);
    }
}

float SdlPlatform::NextFrameSeconds() {
    WaitForTargetFrameRate();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t last = _lastFrameCounter;
    _lastFrameCounter = now;
    if (last == 0) return 1.0f / 60.0f;
    const double seconds = static_cast<double>(now - last) / static_cast<double>(_counterFrequency);
    return std::min(static_cast<float>(seconds), kMaxFrameSeconds);
}

void SdlPlatform::Present(engine::World& world) {
    // Nothing of a minimised window is seen.
    if (_presented && (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0) return;
    const DesktopRect area = GameArea();
    const glm::ivec2 size = area.size;
    glm::ivec2 windowPixels{0};
    SDL_GL_GetDrawableSize(_window, &windowPixels.x, &windowPixels.y);
    const glm::vec2 pixelsPerPoint = glm::vec2(windowPixels) / glm::vec2(glm::max(WindowSize(), glm::ivec2(1)));
    _drawnPixels = glm::ivec2(glm::round(glm::vec2(size) * pixelsPerPoint));
    _letterboxPixels = glm::ivec2(glm::round(glm::vec2(area.position) * pixelsPerPoint));
    _windowPixels = windowPixels;
    _drawnScreen = size;
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));

    engine::Camera* camera = engine::Camera::Main();
    if (camera != nullptr && !camera->IsActiveAndEnabled()) camera = nullptr;
    // Without a camera there is no 3D view, only the UI over the clear colour.
    _hasCamera = camera != nullptr;
    if (_hasCamera) {
        engine::CollectRenderList(world, camera->ViewMatrix(), camera->ProjectionMatrix(aspect), camera->cullingMask,
                                  static_cast<float>(_drawnPixels.y), _list);
    } else {
        _list = engine::RenderList{};
    }
    _ui = engine::CollectUiDrawList(world);
    _overUi.clear();
    for (engine::Camera* over : engine::Camera::InScene()) {
        if (!over->overUi || !over->IsActiveAndEnabled()) continue;
        engine::RenderList list = engine::CollectRenderList(world, over->ViewMatrix(), over->ProjectionMatrix(aspect),
                                                            over->cullingMask, static_cast<float>(_drawnPixels.y));
        if (list.Size() > 0) _overUi.push_back(std::move(list));
    }
    if (Letterboxed()) {
        // Drawn offscreen at the game's size and put between the bars.
        Draw(GlRenderer::Target::Capture);
        _renderer->ShowCapture(_windowPixels, _letterboxPixels);
    } else {
        Draw(GlRenderer::Target::Window);
    }
    // Drawn to the end before the cap's wait: the software renderer's threads
    // then rest while it sleeps instead of crowding out its wake-up, and the
    // frame's work counts its drawing on every video driver (a swap to an
    // offscreen buffer returns before it is drawn).
    if (_renderer->Software()) glFinish();
    SDL_GL_SwapWindow(_window);
    // The device was opened while the first frame was made; its log line
    // comes in order after it.
    if (!_presented && _audio) _audio->Ready();
    _presented = true;
}

void SdlPlatform::Draw(GlRenderer::Target target) {
    _renderer->BeginFrame(_drawnPixels, _drawnScreen, _list.clearColor, target);
    if (_hasCamera) _renderer->DrawWorld(_list);
    _renderer->DrawUi(_ui);
    for (const engine::RenderList& over : _overUi) {
        _renderer->ClearDepth();
        _renderer->DrawWorld(over);
    }
    _renderer->EndFrame();
}

bool SdlPlatform::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!_presented) return false;
    // The window's own buffer is gone once swapped; the kept lists draw the same picture.
    Draw(GlRenderer::Target::Capture);
    if (!_renderer->ReadFrame(rgba, width, height)) return false;
    if (!Letterboxed()) return true;
    // The whole window as it is seen: the game between black bars.
    std::vector<std::uint8_t> game = std::move(rgba);
    const glm::ivec2 at = glm::clamp(_letterboxPixels, glm::ivec2(0), glm::max(_windowPixels - glm::ivec2(width, height), glm::ivec2(0)));
    const int rows = std::min(height, _windowPixels.y - at.y);
    const int columns = std::min(width, _windowPixels.x - at.x);
    rgba.assign(static_cast<std::size_t>(_windowPixels.x) * _windowPixels.y * 4, 0);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    for (int y = 0; y < rows; ++y) {
        std::copy_n(game.begin() + static_cast<std::ptrdiff_t>(y) * width * 4, static_cast<std::ptrdiff_t>(columns) * 4,
                    rgba.begin() + (static_cast<std::ptrdiff_t>(at.y + y) * _windowPixels.x + at.x) * 4);
    }
    width = _windowPixels.x;
    height = _windowPixels.y;
    return true;
}

bool SdlPlatform::SaveScreenshot(const std::filesystem::path& path) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!ReadFrame(rgba, width, height)) {
        engine::Log::Error(fmt::format("Screenshot {} not written: no frame has been drawn", path.string()));
        return false;
    }
    // Encoded in memory and written here: stbi_write_png ignores write
    // errors, so a full disk would leave a truncated file reported as written.
    std::vector<unsigned char> png;
    const auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<unsigned char>*>(context);
        bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    const bool encoded = stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) != 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (encoded) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!encoded || !out) {
        engine::Log::Error(fmt::format("Screenshot {} could not be written", path.string()));
        return false;
    }
    engine::Log::Info(fmt::format("Screenshot {} ({} x {})", path.string(), width, height));
    return true;
}

}  // namespace platform
