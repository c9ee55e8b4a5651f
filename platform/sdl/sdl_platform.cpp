#include "platform/sdl/sdl_platform.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_list.h"
#include "engine/scene/world.h"

namespace platform {

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformSettings& settings, std::string& error) {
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
    platform->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (platform->_window == nullptr) {
        error = fmt::format("no window: {}", SDL_GetError());
        return nullptr;
    }
    platform->_context = SDL_GL_CreateContext(platform->_window);
    if (platform->_context == nullptr) {
        error = fmt::format("no OpenGL 3.3 core context: {}", SDL_GetError());
        return nullptr;
    }
    platform->_renderer = GlRenderer::Create(error);
    if (!platform->_renderer) return nullptr;

    engine::EnsureRenderAssetLoaders();
    const glm::ivec2 size = platform->WindowSize();
    engine::Screen::SetSize(size.x, size.y);
    platform->_counterFrequency = SDL_GetPerformanceFrequency();
    engine::Log::Info(fmt::format("Window {} x {} on {}, OpenGL {}", size.x, size.y,
                                  SDL_GetCurrentVideoDriver(),
                                  reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    return platform;
}

SdlPlatform::~SdlPlatform() {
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

bool SdlPlatform::PumpEvents(engine::World& world) {
    ApplyFrameSettings(world);
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: running = false; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    engine::Screen::SetSize(event.window.data1, event.window.data2);
                }
                break;
            default: break;
        }
    }
    // A resize that arrived without its event (some drivers) still re-lays out the UI.
    const glm::ivec2 size = WindowSize();
    if (size.x != engine::Screen::Width() || size.y != engine::Screen::Height()) {
        engine::Screen::SetSize(size.x, size.y);
    }
    return running;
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
    if (_targetFrameRate <= 0 || _vSyncCount > 0 || _lastFrameCounter == 0) return;
    const auto frameTicks = static_cast<std::uint64_t>(static_cast<double>(_counterFrequency) / _targetFrameRate);
    const std::uint64_t due = _lastFrameCounter + frameTicks;
    for (std::uint64_t now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
        const double left = static_cast<double>(due - now) / static_cast<double>(_counterFrequency);
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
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
    const glm::ivec2 size = WindowSize();
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(_window, &drawableWidth, &drawableHeight);
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));

    const glm::mat4 view = glm::lookAt(glm::vec3(0, 6, -8), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
    const engine::RenderList list = engine::CollectRenderList(world, mirror * view, projection);

    _renderer->BeginFrame({drawableWidth, drawableHeight}, size, list.clearColor);
    _renderer->DrawWorld(list);
    _renderer->EndFrame();
    SDL_GL_SwapWindow(_window);
    _presented = true;
}

bool SdlPlatform::SaveScreenshot(const std::filesystem::path& path) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!_presented || !_renderer->ReadFrame(rgba, width, height)) {
        engine::Log::Error(fmt::format("Screenshot {} not written: no frame has been drawn", path.string()));
        return false;
    }
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        engine::Log::Error(fmt::format("Screenshot {} could not be written", path.string()));
        return false;
    }
    engine::Log::Info(fmt::format("Screenshot {} ({} x {})", path.string(), width, height));
    return true;
}

}  // namespace platform
