#pragma once

#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

namespace test_support {

// Expects `use`, run on a worker thread that has the game's runtime current
// (as a service's or the renderer's thread has), to abort with the
// main-thread contract for `what`.
inline void ExpectAbortsOffTheMainThread(const std::function<void()>& use, const std::string& what) {
    // The game has threads of its own (the sandbox's notifications): a child
    // forked from it may inherit a lock another thread held and hang, so the
    // child starts afresh instead.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Runtime& game = engine::Runtime::Current();
    EXPECT_DEATH(std::thread([&] {
                     engine::RuntimeScope scope(game);
                     use();
                 }).join(),
                 "contract broken: " + what + " are used on the main thread only");
}

}  // namespace test_support
