/*
 * Checks which sounds and haptic pulses the game asks for, using recording backends in place of a
 * device. The fixture installs both recorders, the tests trigger sounds through Managers::Sound()
 * and pulses through Haptic, and the recorded lists are then compared with the expected ones.
 * Clips come from the real asset folder, so the resource root and the sound loader are set up
 * before anything is played. Where nothing may be played, the log and the load counter show how
 * far the request got.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/haptics/haptics.h"
#include "engine/resource/resources.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/sound.h"
#include "game/flow/game_manager.h"
#include "game_fixture.h"

namespace game {
namespace {

using testing_support::GameTest;

// The defaulted comparison lets whole vectors be checked at once. It compares volumes exactly, so
// the tests expect the very value they passed in.
struct Played {
    std::string clip;
    std::string channel;
    float volume;
    bool operator==(const Played&) const = default;
};

class RecordingAudio final : public engine::AudioBackend {
public:
    engine::VoiceId Play(const engine::VoiceRequest& request) override {
        played.push_back({request.clip->name, request.channel, request.volume});
        // Incremented before it is returned, so the first voice is 1 and 0 is not handed out.
        return ++_next;
    }
    void Stop(engine::VoiceId) override {}
    void SetVolume(engine::VoiceId, float) override {}
    bool IsPlaying(engine::VoiceId) const override { return false; }
    void SetPaused(bool) override {}

    std::vector<Played> played;

private:
    engine::VoiceId _next = 0;
};

class RecordingHaptics final : public engine::HapticsBackend {
public:
    void Impact(engine::HapticImpact impact) override {
        pulses.emplace_back(engine::HapticImpactName(impact));
    }
    std::vector<std::string> pulses;
};

class SoundTest : public GameTest {
protected:
    SoundTest() {
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        RegisterSoundLoader();
        engine::Audio::SetBackend(&audio);
        engine::Haptics::SetBackend(&haptics);
    }
    // The recorders are members of this fixture, and the engine holds plain pointers to them. This
    // body runs before the members are destroyed, so the engine lets go in time.
    ~SoundTest() override {
        engine::Audio::SetBackend(nullptr);
        engine::Haptics::SetBackend(nullptr);
    }

    RecordingAudio audio;
    RecordingHaptics haptics;
};

TEST_F(SoundTest, EffectsTakeTheThreeEffectChannelsInTurn) {
    SoundManager& sound = Managers::Sound();
    sound.Play("Click", 1.0f);
    sound.Play("Spawn", 0.5f);
    sound.Play("Merge", 1.0f);
    sound.Play("Hit", 1.0f);
    // The volume is the channel's, so each effect keeps its own.
    EXPECT_EQ(audio.played, (std::vector<Played>{{"Click", "Effect0", 1.0f},
                                                 {"Spawn", "Effect1", 0.5f},
                                                 {"Merge", "Effect2", 1.0f},
                                                 {"Hit", "Effect0", 1.0f}}));
    // Four effects leave 1 here: the count is the next channel's index and wraps after the third,
    // going 1, 2, 0, 1.
    EXPECT_EQ(sound.EffectCount(), 1);
}

TEST_F(SoundTest, EveryGameClipIsThereAndShort) {
    for (const char* name : {"Click", "Spawn", "Merge", "NewLevelPopup", "Hit", "Die", "CoinSound",
                             "UseWood", "Win"}) {
        auto clip = Managers::Resource().Load<engine::AudioClip>(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->LengthSeconds(), 0.02) << name;
        EXPECT_LT(clip->LengthSeconds(), 1.5) << name;
    }
}

TEST_F(SoundTest, SwitchedOffSoundLoadsAndPlaysNothing) {
    SoundManager& sound = Managers::Sound();
    Managers::Game()->IsOnAudio = false;
    // Taken after the switch is off, so that an equal count later proves neither clip was even
    // looked for.
    const std::size_t loads = engine::Resources::LoadCount();
    sound.Play("Win", 1.0f);
    sound.Play("NoSuchClip", 1.0f);
    EXPECT_TRUE(audio.played.empty());
    EXPECT_EQ(engine::Resources::LoadCount(), loads);
    EXPECT_EQ(sound.EffectCount(), 0);
    EXPECT_EQ(CountLog("AudioClip Missing"), 0);
}

TEST_F(SoundTest, AMissingClipIsLoggedEachTimeAndStillMovesTheChannel) {
    SoundManager& sound = Managers::Sound();
    sound.Play("NoSuchClip", 1.0f);
    sound.Play("NoSuchClip", 1.0f);
    // Two lines for two calls: a clip that failed once is reported again the next time.
    EXPECT_EQ(CountLog("AudioClip Missing ! NoSuchClip"), 2);
    EXPECT_EQ(sound.EffectCount(), 2);
    EXPECT_TRUE(audio.played.empty());
}

TEST_F(SoundTest, ChannelsLiveOnAPersistentSoundObjectAndMusicLoops) {
    Managers::Sound();
    engine::GameObject* root = world.Find("@Sound");
    ASSERT_NE(root, nullptr);
    std::vector<std::string> channels;
    for (engine::Transform* child : root->GetTransform().Children()) {
        channels.push_back(child->GetGameObject().Name());
    }
    EXPECT_EQ(channels, (std::vector<std::string>{"Effect0", "Effect1", "Effect2", "Bgm"}));
    EXPECT_TRUE(Managers::Sound().Source(Define::Sound::Bgm)->loop);
    // A scene change clears ordinary objects, so finding the sound object after the step shows
    // that it was kept.
    world.LoadScene("Game");
    Step();
    EXPECT_NE(world.Find("@Sound"), nullptr);
}

TEST_F(SoundTest, HapticsFollowTheSwitchAtEachTrigger) {
    GameManager& flow = *Managers::Game();
    Haptic::Light();
    flow.IsOnHaptic = false;
    Haptic::Medium();
    Haptic::Light();
    flow.IsOnHaptic = true;
    Haptic::Medium();
    // Four triggers leave two pulses: those made while the switch was off are dropped, not held
    // back until it is on again.
    EXPECT_EQ(haptics.pulses, (std::vector<std::string>{"light", "medium"}));
}

}  // namespace
}  // namespace game
