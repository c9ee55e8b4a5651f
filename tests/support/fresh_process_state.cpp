// Tests share one process when run whole (the shuffled CI run does), so each
// runs on an engine runtime of its own, made before the test and gone after
// it: a test passes alone, in any order, or not at all, and no state a later
// change adds to the runtime can leak from one test into the next.
#include <gtest/gtest.h>

#include <optional>

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>
#endif

#include "engine/core/runtime.h"
#include "tests/support/gl_driver.h"

namespace {

class RuntimePerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override { _runtime.emplace(); }
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override { _runtime.reset(); }

    std::optional<engine::OwnRuntime> _runtime;
};

// Only binaries that can open a window (SDL is linked in) load the driver.
void KeepGlDriverMapped() {
#ifdef __SANITIZE_ADDRESS__
    if (::dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD) == nullptr) return;
    ::dlopen(test_support::kSoftwareGlDriver, RTLD_NOW | RTLD_NODELETE);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    KeepGlDriverMapped();
    // What runs outside a test (suite set-up and tear-down) has one of its own.
    engine::OwnRuntime outsideTests;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RuntimePerTest);
    return RUN_ALL_TESTS();
}
