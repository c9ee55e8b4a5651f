#include "engine/render/sprite.h"

#include <limits>
#include <utility>

#include <stb_image.h>

namespace engine {

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba,
               float pixelsPerUnit)
    : _name(std::move(name)), _width(width), _height(height), _rgba(std::move(rgba)),
      _pixelsPerUnit(pixelsPerUnit) {}

std::shared_ptr<Sprite> DecodeSprite(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "empty or oversized image";
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (pixels == nullptr) {
        error = stbi_failure_reason();
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return std::make_shared<Sprite>(std::move(name), width, height, std::move(rgba));
}

}  // namespace engine
