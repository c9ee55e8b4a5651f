#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class RoutineScheduler;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, FixedStep, GameSeconds, RealSeconds, Routine };
    Kind kind = Kind::None;
    double seconds = 0.0;
    std::uint64_t routine = 0;
};

// A timed routine: a C++20 coroutine that suspends on the waits below and is
// resumed by the world's scheduler on the main thread. Write it as a member
// function of the component that starts it, so that its frame holds `this`
// and the routine ends with the component:
//
//     Routine Countdown() { for (int i = 5; i >= 0; --i) { co_await Wait(1); } }
//     StartRoutine(Countdown());
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// Awaiter shared by every wait: records what the routine waits for.
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) noexcept { handle.promise().wait = wait; }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled by the time scale). Objects of this
// kind are reusable: many routines can await the same one.
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : _seconds(seconds) {}
    float Seconds() const { return _seconds; }
    RoutineAwaiter operator co_await() const {
        return {{RoutineWait::Kind::GameSeconds, _seconds, 0}};
    }

private:
    float _seconds;
};

// Waits `seconds` of real time, whatever the time scale.
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds) : _seconds(seconds) {}
    float Seconds() const { return _seconds; }
    RoutineAwaiter operator co_await() const {
        return {{RoutineWait::Kind::RealSeconds, _seconds, 0}};
    }

private:
    float _seconds;
};

// Resumes on the next frame.
struct NextFrame {
    RoutineAwaiter operator co_await() const { return {{RoutineWait::Kind::NextFrame, 0, 0}}; }
};

// Resumes after the next physics step.
class WaitForFixedUpdate {
public:
    RoutineAwaiter operator co_await() const { return {{RoutineWait::Kind::FixedStep, 0, 0}}; }
};

// A started routine, as kept by the component that started it. Awaiting it
// waits until that routine has finished or was stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
    RoutineAwaiter operator co_await() const { return {{RoutineWait::Kind::Routine, 0, id}}; }
};

}  // namespace engine
