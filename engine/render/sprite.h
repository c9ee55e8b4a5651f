#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// An RGBA8 image, rows top first. In the world it spans its pixel size
// divided by `pixelsPerUnit`.
class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    // `encoded`, when given, is the file `rgba` was decoded from: the pixels
    // can then be let go and decoded again when asked for.
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba,
           float pixelsPerUnit = kDefaultPixelsPerUnit, std::vector<std::uint8_t> encoded = {});

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Width x height x 4 bytes; empty only if decoding again failed.
    const std::vector<std::uint8_t>& Pixels() const;
    // Frees the pixels once the renderer keeps its own copy: an image stays
    // loaded for the whole run and would otherwise be held twice. A sprite
    // without its file keeps them.
    void ReleasePixels() const;
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    glm::vec2 WorldSize() const {
        return glm::vec2(static_cast<float>(_width), static_cast<float>(_height)) / _pixelsPerUnit;
    }

private:
    std::string _name;
    int _width;
    int _height;
    // Main thread only, like the resources it is loaded with.
    mutable std::vector<std::uint8_t> _rgba;
    float _pixelsPerUnit;
    std::vector<std::uint8_t> _encoded;
};

// Decodes PNG (or any format the image reader knows) bytes; nothing, with the
// reason in `error`, for a damaged image.
std::shared_ptr<Sprite> DecodeSprite(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string& error);

}  // namespace engine
