// Tests share one process when run whole (the shuffled CI run does), so each
// starts from what a fresh process has instead of what the last test left:
// a test passes alone, in any order, or not at all.
#include <gtest/gtest.h>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/haptics/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"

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

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
