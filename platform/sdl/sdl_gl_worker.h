#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/gl/gl_worker.h"
namespace engine {
class Runtime;
}

struct SDL_Thread;
struct SDL_Window;

namespace platform {

// The renderer's worker on a shared SDL context.
class SdlGlWorker final : public GlWorker {
public:
    // Needs the window's context current; leaves it current. `ownSurface`:
    // where the window cannot be shared, the context is current on a hidden
    // window of its own instead. Nothing, with the reason in `error`, when no
    // shared context can be made current.
    static std::unique_ptr<SdlGlWorker> Create(SDL_Window* window, bool ownSurface, std::string& error);
    ~SdlGlWorker() override;
    SdlGlWorker(const SdlGlWorker&) = delete;
    SdlGlWorker& operator=(const SdlGlWorker&) = delete;

    void Start(std::function<void()> job) override;
    void Wait() override;

    // GLX lets two threads share a window; EGL does not.
    bool DrawsToWindow() const override { return _surface == _window; }

private:
    SdlGlWorker(SDL_Window* window, void* context);
    void Loop();
    // Makes the context current on `surface` on the worker's thread.
    bool MakeCurrentOn(SDL_Window* surface, std::string& error);

    SDL_Window* _window = nullptr;
    SDL_Window* _hidden = nullptr;   // made only when the window cannot be shared
    SDL_Window* _surface = nullptr;  // what the context is current on
    void* _context = nullptr;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::function<void()> _job;
    bool _busy = false;
    bool _stopping = false;
    engine::Runtime& _runtime;  // the driving game's, current on the worker too
    // SDL's, not the standard library's: SDL frees what it keeps for a thread
    // only when the thread is its own.
    SDL_Thread* _thread = nullptr;
};

}  // namespace platform
