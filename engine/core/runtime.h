#pragma once

#include <thread>

#include "engine/core/part_store.h"

namespace engine {

// Everything a game holds once: the log, the preference store, the resources,
// the random source, the wall clock, the screen, the audio and haptics
// backends, and the state of the layers above (the services). The static
// facades (Log, Prefs, Random, ...) reach the calling thread's runtime, so
// that games on threads of one process keep to their own, and a test that
// makes a runtime starts from what a fresh process has.
//
// The thread that makes a runtime is its main thread.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The calling thread's runtime; a broken contract when it has none.
    // Inline: every facade call comes through here.
    static Runtime& Current() {
        if (s_current == nullptr) [[unlikely]] NoneCurrent();
        return *s_current;
    }
    static Runtime* CurrentOrNull() { return s_current; }
    // True on the main thread of the calling thread's runtime.
    static bool OnMainThread();

    std::thread::id MainThread() const { return _mainThread; }

    // This runtime's one `Part`, made on first use (see PartStore). Safe
    // from any thread that has this runtime current.
    template <class Part>
    Part& Get() {
        return _parts.Get<Part>();
    }
    // The next Get makes a fresh `Part`.
    template <class Part>
    void Drop() {
        _parts.Drop<Part>();
    }

private:
    friend class RuntimeScope;
    [[noreturn]] static void NoneCurrent();

    static constinit inline thread_local Runtime* s_current = nullptr;
    std::thread::id _mainThread;
    PartStore _parts;
};

// Makes `runtime` the calling thread's for the scope's life (a worker thread
// of a game takes its game's runtime this way); the one before comes back
// after.
class RuntimeScope {
public:
    explicit RuntimeScope(Runtime& runtime);
    ~RuntimeScope();
    RuntimeScope(const RuntimeScope&) = delete;
    RuntimeScope& operator=(const RuntimeScope&) = delete;

private:
    Runtime* _previous;
};

// A runtime of its own, current on the thread that makes it: what an
// executable or a test holds for its whole run.
class OwnRuntime {
public:
    OwnRuntime() : _scope(_runtime) {}
    Runtime& Get() { return _runtime; }

private:
    Runtime _runtime;
    RuntimeScope _scope;
};

}  // namespace engine
