#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {
class Runtime;
}

struct SDL_Thread;
struct SDL_Window;

namespace platform {

// A second OpenGL context that shares the current one's objects, current on
// a thread of its own, running one job at a time. The software renderer sets
// up every triangle on the thread that issued it; a second context lets two
// threads do that for one frame.
class GlWorker {
public:
    // Needs the window's context current; leaves it current. `ownSurface`:
    // where the window cannot be shared, the context is current on a hidden
    // window of its own instead. Nothing, with the reason in `error`, when no
    // shared context can be made current.
    static std::unique_ptr<GlWorker> Create(SDL_Window* window, bool ownSurface, std::string& error);
    ~GlWorker();
    GlWorker(const GlWorker&) = delete;
    GlWorker& operator=(const GlWorker&) = delete;

    // Runs `job` on the worker's thread with its context current. One job at
    // a time: each Start is followed by a Wait.
    void Start(std::function<void()> job);
    // Until the started job has ended.
    void Wait();

    // Whether its context is current on the window, whose buffers it then
    // draws into as well. GLX lets two threads share a window; EGL does not,
    // and there it draws only into frame buffers.
    bool DrawsToWindow() const { return _surface == _window; }

private:
    GlWorker(SDL_Window* window, void* context);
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
