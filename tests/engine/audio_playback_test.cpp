/*
 * Builds small WAV files in memory and checks how they decode, load by name and play on a headless
 * platform. Wav assembles the bytes through PutLe and PutTag, and the decoder tests pass them on
 * intact or damaged, reading the log for the reason of a refusal. The playback tests step a world
 * against HeadlessPlatform, whose audio and haptics backends record what they are asked to do.
 * Backends, log and resource cache are reached through static calls, so their state is shared
 * between tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "platform/headless/headless_platform.h"

namespace engine {
namespace {

// Writes the low `size` bytes, least significant first: 1000 (0x03E8) in 2 bytes becomes E8 03. A
// size above 4 would shift a 32-bit value by its full width, which is undefined.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads exactly four characters, so a shorter name needs padding, as the space in "fmt " does.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A WAV file of `frames` frames; the fields a test wants wrong are parameters.
std::vector<std::uint8_t> Wav(int frames, int channels = 1, int bits = 16, int tag = 1, int rate = 1000) {
    const int bytesPerFrame = channels * bits / 8;
    std::vector<std::uint8_t> data;
    // `i` counts samples, not frames: the channels are interleaved, so a stereo frame takes two
    // turns.
    for (int i = 0; i < frames * channels; ++i) {
        // 8-bit WAV samples are unsigned with silence at 128, so sample i lies i steps above
        // silence. Wider ones are signed and hold i * 100.
        if (bits == 8) data.push_back(static_cast<std::uint8_t>(128 + i));
        else PutLe(data, static_cast<std::uint32_t>(i * 100), bits / 8);
    }
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and itself: "WAVE", the fmt header and body, the data
    // header, then the samples. 100 mono 16-bit frames give 36 + 200 = 236.
    PutLe(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, static_cast<std::uint32_t>(tag), 2);
    PutLe(out, static_cast<std::uint32_t>(channels), 2);
    PutLe(out, static_cast<std::uint32_t>(rate), 4);
    PutLe(out, static_cast<std::uint32_t>(rate * bytesPerFrame), 4);
    PutLe(out, static_cast<std::uint32_t>(bytesPerFrame), 2);
    PutLe(out, static_cast<std::uint32_t>(bits), 2);
    PutTag(out, "data");
    // This field starts at byte 40 of the file, which the half-frame case below relies on.
    PutLe(out, static_cast<std::uint32_t>(data.size()), 4);
    // push_back rather than insert: g++ 12 at -O2 warns falsely about the empty case.
    for (std::uint8_t byte : data) out.push_back(byte);
    return out;
}

TEST(AudioClipWav, DecodesPcmToSixteenBit) {
    auto mono = AudioClip::FromWavBytes(Wav(100), "Click");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->name, "Click");
    EXPECT_EQ(mono->FrameCount(), 100u);
    // 100 frames at the default 1000 per second.
    EXPECT_DOUBLE_EQ(mono->LengthSeconds(), 0.1);
    EXPECT_EQ(mono->samples[3], 300);

    auto stereo8 = AudioClip::FromWavBytes(Wav(10, 2, 8), "Hit");
    ASSERT_NE(stereo8, nullptr);
    EXPECT_EQ(stereo8->FrameCount(), 10u);
    // Sample 1 is the byte 129, one above silence, and widening to 16 bits scales that 1 to 256.
    EXPECT_EQ(stereo8->samples[1], 1 << 8);
}

TEST(AudioClipWav, DamagedFilesAreRefusedWithAReason) {
    std::vector<std::uint8_t> truncated = Wav(100);
    // The header still promises 200 bytes of samples, but 190 are left.
    truncated.resize(truncated.size() - 10);
    std::vector<std::uint8_t> notRiff = Wav(4);
    notRiff[0] = 'X';
    std::vector<std::uint8_t> halfFrame = Wav(4, 2);
    halfFrame.push_back(0);
    halfFrame.push_back(0);
    // Four stereo frames take 16 bytes. With two more appended and the size raised to 18, the data
    // is all there but makes four and a half frames, so the truncation check cannot be what
    // refuses it.
    halfFrame[40] += 2;  // the data chunk's size now ends mid-frame
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"Empty", {}, "not a RIFF/WAVE file"},
        {"NotRiff", notRiff, "not a RIFF/WAVE file"},
        {"Truncated", truncated, "past the end"},
        {"Compressed", Wav(4, 1, 4, 2), "unsupported encoding"},
        {"NoChannels", Wav(0, 0), "0 channels"},
        {"HalfFrame", halfFrame, "middle of a sample frame"},
    };
    for (const Case& c : cases) {
        // Two cases expect the same reason, so the log is emptied each time to keep an earlier
        // line from satisfying a later case.
        Log::ClearCapture();
        EXPECT_EQ(AudioClip::FromWavBytes(c.bytes, c.name), nullptr) << c.name;
        EXPECT_TRUE(Log::Contains(std::string("AudioClip \"") + c.name + "\" unreadable")) << c.name;
        EXPECT_TRUE(Log::Contains(c.why)) << c.name;
    }
    EXPECT_EQ(AudioClip::LoadWav("/nonexistent/Win.wav", "Win"), nullptr);
    EXPECT_TRUE(Log::Contains("cannot open /nonexistent/Win.wav"));
}

TEST(AudioClipStore, ClipsLoadByNameFromTheAssetFolder) {
    const auto root = std::filesystem::path(MERGELANE_BINARY_DIR) / "audio_clip_store";
    std::filesystem::create_directories(root / "sounds");
    // The stream closes when the lambda returns, so the bytes are on disk before a load reads
    // them.
    auto write = [&](const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(root / file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("sounds/Click.wav", Wav(10));
    // The file exists but ends after its first tag, unlike "Missing", which has no file at all.
    write("sounds/Bad.wav", {'R', 'I', 'F', 'F'});
    Resources::SetRoot(root);
    RegisterAudioClipLoader("sounds/");

    const auto clip = Resources::Load<AudioClip>("Click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Click");
    EXPECT_EQ(clip->FrameCount(), 10u);
    EXPECT_EQ(Resources::Load<AudioClip>("Missing"), nullptr);
    Log::ClearCapture();
    EXPECT_EQ(Resources::Load<AudioClip>("Bad"), nullptr);
    EXPECT_TRUE(Log::Contains("AudioClip \"Bad\" unreadable"));
    // The cache is static, so these clips would otherwise stay around for later tests in the
    // process.
    Resources::ClearCache();
}

// The platform is declared before the world and so is destroyed after it, which keeps the audio
// backend alive while sources go away.
class HeadlessAudio : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            platform.PumpEvents(world);
            world.Step(platform.NextFrameSeconds());
        }
    }

    platform::HeadlessPlatform platform;
    World world;
    std::shared_ptr<const AudioClip> click = AudioClip::FromWavBytes(Wav(100), "Click");  // 0.1 s
    std::shared_ptr<const AudioClip> merge = AudioClip::FromWavBytes(Wav(50), "Merge");
};

TEST_F(HeadlessAudio, SourcesRecordWhatPlaysAndRunOutWithTheFrames) {
    AudioSource& effect = world.CreateObject("Effect0").AddComponent<AudioSource>();
    effect.SetVolume(0.5f);
    effect.clip = click;
    effect.Play();
    effect.PlayOneShot(merge);  // on top; the first keeps playing
    EXPECT_TRUE(effect.IsPlaying());

    const auto& played = platform.Audio().Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "Click");
    EXPECT_EQ(played[0].channel, "Effect0");
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_FALSE(played[0].oneShot);
    EXPECT_EQ(played[1].clip, "Merge");
    EXPECT_TRUE(played[1].oneShot);

    // Click needs all six frames of 1/60 s; Merge, at 0.05 s, has run out by then.
    Frames(6);  // 0.1 s
    EXPECT_FALSE(effect.IsPlaying());

    AudioSource& bgm = world.CreateObject("Bgm").AddComponent<AudioSource>();
    bgm.clip = click;
    bgm.loop = true;
    bgm.Play();
    // One second is ten times the clip's length, so without the loop it would have ended.
    Frames(60);
    EXPECT_TRUE(bgm.IsPlaying());
    // Since(2) skips the effect's two records, leaving the music's as the first.
    EXPECT_TRUE(platform.Audio().Since(2).at(0).loop);
    bgm.Stop();
    EXPECT_FALSE(bgm.IsPlaying());

    // Without a clip, or after the platform has gone, nothing plays.
    effect.clip = nullptr;
    effect.Play();
    // Two records from the effect and one from the music: the Play without a clip added none.
    EXPECT_EQ(platform.Audio().Played().size(), 3u);
}

TEST_F(HeadlessAudio, HapticsAndScreenshotsOfTheHeadlessPlatform) {
    Haptics::Light();
    Haptics::Medium();
    EXPECT_EQ(platform.Haptics().Pulses(), (std::vector<std::string>{"light", "medium"}));
    EXPECT_EQ(platform.Haptics().Since(1), (std::vector<std::string>{"medium"}));

    Log::ClearCapture();
    EXPECT_FALSE(platform.SaveScreenshot("out.png"));
    EXPECT_TRUE(Log::Contains("Screenshot refused"));
    EXPECT_FLOAT_EQ(platform.NextFrameSeconds(), 1.0f / 60.0f);
    platform.RequestQuit();
    // A false return tells the caller to leave its frame loop.
    EXPECT_FALSE(platform.PumpEvents(world));
}

// The inner scope ends the platform within the test, so the static backend pointers can be checked
// both while it lives and afterwards.
TEST(HeadlessPlatformLifetime, BackendsAreReleasedWithThePlatform) {
    {
        platform::HeadlessPlatform platform;
        EXPECT_EQ(Audio::Backend(), &platform.Audio());
    }
    EXPECT_EQ(Audio::Backend(), nullptr);
    EXPECT_EQ(Haptics::Backend(), nullptr);
    Haptics::Light();  // no backend: nothing happens
}

}  // namespace
}  // namespace engine
