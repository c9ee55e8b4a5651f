/*
 * Runs jobs on a second thread that holds an OpenGL context sharing objects with the one current
 * at creation. Create makes context and thread, then sends a first job through Start and Wait to
 * make the context current on the window or, if allowed, on a hidden one. Start stores a job and
 * sets `_busy`; Loop runs it and clears the flag, which releases Wait. One mutex and one condition
 * variable serve both directions.
 */
#include "platform/sdl/sdl_gl_worker.h"

#include "engine/core/runtime.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

namespace platform {

std::unique_ptr<SdlGlWorker> SdlGlWorker::Create(SDL_Window* window, bool ownSurface, std::string& error) {
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (current == nullptr) {
        error = "no current OpenGL context to share";
        return nullptr;
    }
    // The attribute applies to every context created while it is set, so it is switched on for
    // this one alone.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Creating a context makes it current here.
    SDL_GL_MakeCurrent(window, current);
    if (context == nullptr) {
        error = fmt::format("no shared OpenGL context: {}", SDL_GetError());
        return nullptr;
    }
    // From here the context belongs to `worker`, whose destructor deletes it on each failing
    // return below.
    std::unique_ptr<SdlGlWorker> worker(new SdlGlWorker(window, context));
    if (worker->_thread == nullptr) {
        error = fmt::format("no thread to draw on: {}", SDL_GetError());
        return nullptr;
    }
    std::string onWindow;
    if (worker->MakeCurrentOn(window, onWindow)) return worker;
    if (!ownSurface) {
        error = fmt::format("the window cannot be drawn into from a second thread: {}", onWindow);
        return nullptr;
    }
    // Windows are made on the thread that runs the events.
    worker->_hidden = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    std::string onHidden = SDL_GetError();
    if (worker->_hidden != nullptr && worker->MakeCurrentOn(worker->_hidden, onHidden)) return worker;
    error = fmt::format("the shared OpenGL context cannot be made current: {}; {}", onWindow, onHidden);
    return nullptr;
}

SdlGlWorker::SdlGlWorker(SDL_Window* window, void* context)
    : _window(window), _context(context), _runtime(engine::Runtime::Current()) {
    // Started in the body, when the mutex and flags that Loop uses at once are already
    // initialised.
    _thread = SDL_CreateThread(
        [](void* worker) {
            // Jobs log into the log of the game that drives the renderer.
            engine::RuntimeScope scope(static_cast<SdlGlWorker*>(worker)->_runtime);
            static_cast<SdlGlWorker*>(worker)->Loop();
            return 0;
        },
        "draw worker", this);
}

SdlGlWorker::~SdlGlWorker() {
    // The context is released on the thread that holds it before it is deleted here. `_surface` is
    // null if it was never made current; that includes a worker without a thread, for which Wait
    // would never return.
    if (_surface != nullptr) {
        Start([this] { SDL_GL_MakeCurrent(_surface, nullptr); });
        Wait();
    }
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_thread != nullptr) SDL_WaitThread(_thread, nullptr);
    SDL_GL_DeleteContext(_context);
    if (_hidden != nullptr) SDL_DestroyWindow(_hidden);
}

bool SdlGlWorker::MakeCurrentOn(SDL_Window* surface, std::string& error) {
    bool made = false;
    // Capturing locals by reference works because Wait returns only after the job has run.
    Start([&] {
        made = SDL_GL_MakeCurrent(surface, _context) == 0;
        // SDL keeps its error message for each thread.
        if (!made) error = SDL_GetError();
    });
    Wait();
    if (made) _surface = surface;
    return made;
}

void SdlGlWorker::Start(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        // A second Start without a Wait between could replace a job that Loop has not yet taken.
        _job = std::move(job);
        _busy = true;
    }
    _changed.notify_all();
}

void SdlGlWorker::Wait() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return !_busy; });
}

void SdlGlWorker::Loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [&] { return _busy || _stopping; });
        if (_stopping) return;
        std::function<void()> job = std::move(_job);
        // Run without the lock, so that Wait can sleep on the condition meanwhile.
        lock.unlock();
        job();
        lock.lock();
        // Cleared under the lock after the job, so whoever leaves Wait also sees what the job
        // wrote.
        _busy = false;
        _changed.notify_all();
    }
}

}  // namespace platform
