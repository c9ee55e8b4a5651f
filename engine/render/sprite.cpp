/*
 * Turns encoded image bytes into RGBA pixels with stb_image, and lets a sprite drop those pixels
 * and rebuild them from the encoded bytes it keeps. DecodeSprite and Sprite::Pixels go through the
 * same decoder. Pixels and ReleasePixels change the pixel store from const methods without a lock.
 */
#include "engine/render/sprite.h"

#include <limits>
#include <optional>
#include <utility>

#include <stb_image.h>

namespace engine {
namespace {

// The RGBA pixels of an image file; nothing, with the reason in `error`, for a damaged one.
std::optional<std::vector<std::uint8_t>> Decode(std::span<const std::uint8_t> bytes, int& width, int& height,
                                                std::string& error) {
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "empty or oversized image";
        return std::nullopt;
    }
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds, so the copy below counts 4 bytes
    // per pixel.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (pixels == nullptr) {
        error = stbi_failure_reason();
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return rgba;
}

}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba,
               float pixelsPerUnit, std::vector<std::uint8_t> encoded)
    : _name(std::move(name)), _width(width), _height(height), _rgba(std::move(rgba)),
      _pixelsPerUnit(pixelsPerUnit), _encoded(std::move(encoded)) {}

const std::vector<std::uint8_t>& Sprite::Pixels() const {
    if (_rgba.empty() && !_encoded.empty()) {
        int width = 0, height = 0;
        std::string error;
        auto rgba = Decode(_encoded, width, height, error);
        // A result of another size is dropped and `_rgba` stays empty, so the next call decodes
        // again.
        if (rgba && width == _width && height == _height) _rgba = std::move(*rgba);
    }
    return _rgba;
}

void Sprite::ReleasePixels() const {
    // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
    if (!_encoded.empty()) std::vector<std::uint8_t>().swap(_rgba);
}

std::shared_ptr<Sprite> DecodeSprite(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string& error) {
    int width = 0, height = 0;
    auto rgba = Decode(bytes, width, height, error);
    if (!rgba) return nullptr;
    return std::make_shared<Sprite>(std::move(name), width, height, std::move(*rgba), Sprite::kDefaultPixelsPerUnit,
                                    std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace engine
