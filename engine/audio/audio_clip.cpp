/*
 * Turns WAV bytes into clips of interleaved 16-bit samples. LoadWav reads a whole file into memory
 * and hands it to FromWavBytes, which walks the chunks to find the format and the data, checks
 * both, and only then builds the clip, so a refused file never leaves a half-filled one. Refusals
 * go through Fail, which logs the reason and returns null. The registered loader takes the same
 * path for a name it finds under its folder.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/resource/resources.h"

namespace engine {
namespace {

// Builds the number byte by byte, lowest first, so the result does not depend on the machine's
// byte order: bytes 44 AC at size 2 give 0xAC44, which is 44100. The caller must have checked that
// `at + size` stays inside the span.
std::uint32_t ReadLe(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

struct WavFormat {
    int tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

constexpr int kPcm = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;

std::int16_t ToInt16(std::span<const std::uint8_t> bytes, std::size_t at, const WavFormat& format) {
    switch (format.bitsPerSample) {
        // Eight-bit WAV samples are unsigned with silence at 128: 128 becomes 0, 255 becomes 32512
        // and 0 becomes -32768.
        case 8: return static_cast<std::int16_t>((static_cast<int>(bytes[at]) - 128) << 8);
        case 16: return static_cast<std::int16_t>(ReadLe(bytes, at, 2));
        // Skips the lowest byte and keeps the upper two, so 0x123456 becomes 0x1234.
        case 24: return static_cast<std::int16_t>(ReadLe(bytes, at + 1, 2));
        default: break;
    }
    if (format.tag == kFloat) {
        const std::uint32_t bits = ReadLe(bytes, at, 4);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        if (!(value >= -1.0f)) value = -1.0f;  // NaN reads as the floor
        if (value > 1.0f) value = 1.0f;
        return static_cast<std::int16_t>(value * 32767.0f);
    }
    return static_cast<std::int16_t>(ReadLe(bytes, at + 2, 2));
}

std::shared_ptr<AudioClip> Fail(const std::string& name, std::string_view why) {
    Log::Error(fmt::format("AudioClip \"{}\" unreadable: {}", name, why));
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return Fail(name, "not a RIFF/WAVE file");
    }
    std::optional<WavFormat> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = ReadLe(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // The loop condition keeps `body` within the bytes, so this subtraction cannot wrap.
        if (size > bytes.size() - body) return Fail(name, "a chunk runs past the end of the file");
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            if (size < 16) return Fail(name, "format chunk too short");
            WavFormat f;
            f.tag = static_cast<int>(ReadLe(bytes, body, 2));
            f.channels = static_cast<int>(ReadLe(bytes, body + 2, 2));
            f.sampleRate = static_cast<int>(ReadLe(bytes, body + 4, 4));
            f.bitsPerSample = static_cast<int>(ReadLe(bytes, body + 14, 2));
            // The extensible format carries the real encoding tag in the first two bytes of its
            // sub-format field, 24 bytes into the chunk, hence the minimum of 26.
            if (f.tag == kExtensible && size >= 26) f.tag = static_cast<int>(ReadLe(bytes, body + 24, 2));
            format = f;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            data = bytes.subspan(body, size);
            haveData = true;
        }
        // An odd chunk is followed by a padding byte that its size leaves out: 5 bytes starting at
        // 20 put the next header at 26, not 25.
        at = body + size + (size & 1u);  // chunks are word aligned
    }
    // Checked only after the walk, so format and data may come in either order and other chunks
    // are passed over.
    if (!format) return Fail(name, "no format chunk");
    if (!haveData) return Fail(name, "no data chunk");
    const WavFormat& f = *format;
    const bool intPcm = f.tag == kPcm && (f.bitsPerSample == 8 || f.bitsPerSample == 16 ||
                                          f.bitsPerSample == 24 || f.bitsPerSample == 32);
    const bool floatPcm = f.tag == kFloat && f.bitsPerSample == 32;
    if (!intPcm && !floatPcm) {
        return Fail(name, fmt::format("unsupported encoding {} with {} bits", f.tag, f.bitsPerSample));
    }
    if (f.channels < 1 || f.channels > 8 || f.sampleRate < 1) {
        return Fail(name, fmt::format("{} channels at {} Hz", f.channels, f.sampleRate));
    }
    const std::size_t sampleBytes = static_cast<std::size_t>(f.bitsPerSample / 8);
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(f.channels);
    // The checks above make a frame at least one byte, so this never divides by zero; 16-bit
    // stereo needs a multiple of 4.
    if (data.size() % frameBytes != 0) return Fail(name, "data ends in the middle of a sample frame");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = f.sampleRate;
    clip->channels = f.channels;
    clip->samples.reserve(data.size() / sampleBytes);
    for (std::size_t i = 0; i < data.size(); i += sampleBytes) clip->samples.push_back(ToInt16(data, i, f));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(name, fmt::format("cannot open {}", file.string()));
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = FromWavBytes(bytes, std::move(name));
    if (clip) clip->file = file;
    return clip;
}

void RegisterAudioClipLoader(std::string folder) {
    Resources::RegisterLoader<AudioClip>([folder = std::move(folder)](const std::string& path)
                                             -> std::shared_ptr<AudioClip> {
        // Folder and path are joined without a separator, so the folder must bring its own slash.
        const auto file = Resources::FindFile(folder + path, {".wav", ""});
        if (!file) return nullptr;
        return AudioClip::LoadWav(*file, path);
    });
}

}  // namespace engine
