// Tests share one process when run whole (the shuffled CI run does), so each
// starts from what a fresh process has instead of what the last test left:
// a test passes alone, in any order, or not at all.
#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>
#endif

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/haptics/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "tests/support/gl_driver.h"

namespace {

class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override {
        engine::Resources::Reset();
        engine::Prefs::Close();
        engine::Log::Reset();
        engine::Screen::Reset();
        engine::Random::Reset();
        engine::WallClock::UseReal();
        engine::Audio::SetBackend(nullptr);
        engine::Haptics::SetBackend(nullptr);
    }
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
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
