#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A decoded sound: interleaved signed 16-bit PCM. Clips are shared, read-only
// assets; sources and backends hold them by shared_ptr.
struct AudioClip {
    std::string name;
    std::filesystem::path file;  // where it was read from, when it came from a file
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    std::size_t FrameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    double LengthSeconds() const {
        return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
    }

    // RIFF/WAVE with 8, 16, 24 or 32-bit integer PCM or 32-bit float samples.
    // A damaged or unsupported file logs why and gives nothing.
    static std::shared_ptr<AudioClip> FromWavBytes(std::span<const std::uint8_t> bytes, std::string name);
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string name);
};

// Lets the resource store load clips by path: with folder "sounds/", "Click"
// is sounds/Click.wav under the asset folder, and the clip is named "Click".
// A clip without a file is a miss, with no log line: the caller names what it
// missed ("AudioClip Missing ! ").
void RegisterAudioClipLoader(std::string folder = {});

}  // namespace engine
