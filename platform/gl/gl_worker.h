#pragma once

#include <functional>

namespace platform {

// A second OpenGL context that shares the renderer's objects, current on a
// thread of its own, running one job at a time. The software renderer sets
// up every triangle on the thread that issued it; a second context lets two
// threads do that for one frame. Made by the window's side, which alone
// knows how to make a context and make it current.
class GlWorker {
public:
    virtual ~GlWorker() = default;

    // Runs `job` on the worker's thread with its context current. One job at
    // a time: each Start is followed by a Wait.
    virtual void Start(std::function<void()> job) = 0;
    // Until the started job has ended.
    virtual void Wait() = 0;

    // Whether its context is current on the window, whose buffers it then
    // draws into as well; otherwise it draws only into frame buffers.
    virtual bool DrawsToWindow() const = 0;
};

}  // namespace platform
