#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "platform/sdl/sdl_audio.h"

namespace platform {
namespace {

// The audio subsystem outlives its backends (shutting it down waits on a
// thread); each test starts with it down, as a new process does, so that the
// driver it names is the one used.
void AudioSubsystemDown() {
    while (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Makes a mono sine wave with a peak of 12000, well inside the 16-bit range. At 22050 frames a
// second, 0.2 s gives 4410 frames.
std::shared_ptr<engine::AudioClip> Tone(double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "Tone";
    clip->sampleRate = 22050;
    clip->channels = 1;
    const auto frames = static_cast<std::size_t>(seconds * clip->sampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        clip->samples.push_back(static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / clip->sampleRate)));
    }
    return clip;
}

// Plays through an AudioSource on SDL's disk driver, which writes what the
// device would have played to a file.
TEST(SdlAudio, APlayedClipReachesTheDeviceAsSound) {
    AudioSubsystemDown();
    const std::filesystem::path out = std::filesystem::path(MERGELANE_BINARY_DIR) / "sdl_disk_audio.raw";
    // Removes what an earlier run left, so that old sound can not pass for new.
    std::filesystem::remove(out);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        // The inner scope destroys the world and the backend before the file is read below.
        SdlAudio audio;
        ASSERT_TRUE(audio.IsOpen());
        engine::Audio::SetBackend(&audio);
        engine::World world;
        auto& source = world.CreateObject("Effect0").AddComponent<engine::AudioSource>();
        source.clip = Tone(0.2);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        // Waits for at most 100 * 20 ms = 2 s, and leaves early once the clip has ended.
        for (int wait = 0; wait < 100 && source.IsPlaying(); ++wait) SDL_Delay(20);
        EXPECT_FALSE(source.IsPlaying()) << "a clip of 0.2 s still plays after 2 s";
        // Audio keeps a plain pointer to the backend, so it is cleared while the backend still
        // lives.
        engine::Audio::SetBackend(nullptr);
    }
    std::ifstream in(out, std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    // Two bytes make one sample; an odd byte at the end is dropped.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    std::size_t loud = 0;
    for (std::int16_t sample : samples) loud += std::abs(sample) > 4000 ? 1 : 0;
    // 0.2 s at 44.1 kHz in stereo, about two thirds of it above that level.
    EXPECT_GT(loud, 8000u) << "of " << samples.size() << " samples written";
}

// Paused, a voice is held where it is, as is one started meanwhile; both
// play out once resumed.
TEST(SdlAudio, PausedVoicesAreHeldAndPlayOutWhenResumed) {
    AudioSubsystemDown();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    SdlAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    // Long enough that the device's mixing between a start and the pause
    // (a buffer or two, more in a slow sanitised build) cannot end it.
    const auto clip = Tone(0.3);
    const engine::VoiceId before = audio.Play({.clip = clip, .channel = "Effect0"});
    audio.SetPaused(true);
    const engine::VoiceId during = audio.Play({.clip = clip, .channel = "Effect1"});
    SDL_Delay(700);
    EXPECT_TRUE(audio.IsPlaying(before));
    EXPECT_TRUE(audio.IsPlaying(during));
    audio.SetPaused(false);
    for (int wait = 0; wait < 100 && (audio.IsPlaying(before) || audio.IsPlaying(during)); ++wait) SDL_Delay(20);
    EXPECT_FALSE(audio.IsPlaying(before));
    EXPECT_FALSE(audio.IsPlaying(during));
}

TEST(SdlAudio, LoopsUntilStoppedAndVoicesOverlap) {
    AudioSubsystemDown();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    SdlAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    const auto clip = Tone(0.05);
    const engine::VoiceId loop = audio.Play({.clip = clip, .channel = "Bgm", .loop = true});
    std::vector<engine::VoiceId> shots;
    // Twenty shots start at once on top of the loop, and each must get a voice of its own with an
    // id that is not 0.
    for (int i = 0; i < 20; ++i) shots.push_back(audio.Play({.clip = clip, .channel = "Effect0", .oneShot = true}));
    for (engine::VoiceId shot : shots) EXPECT_NE(shot, 0u) << "more voices than channels still play";
    // 300 ms is six times the clip's 0.05 s, so the shots have run out and only a voice that
    // really loops still plays.
    SDL_Delay(300);
    EXPECT_TRUE(audio.IsPlaying(loop));
    EXPECT_FALSE(audio.IsPlaying(shots.back()));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
    // 0 is the id Play gives when nothing was started, so asking about it must be harmless.
    EXPECT_FALSE(audio.IsPlaying(0));
}

TEST(SdlAudio, WithoutADeviceTheGameRunsSilent) {
    AudioSubsystemDown();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Remembers where the log stands, so that only lines written from here on are searched.
    const std::size_t before = engine::Log::Count();
    SdlAudio audio;
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_EQ(audio.Play({.clip = Tone(0.1), .channel = "Effect0"}), 0u);
    bool said = false;
    for (const engine::LogLine& line : engine::Log::Since(before)) said |= line.text.find("silent") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace
}  // namespace platform
