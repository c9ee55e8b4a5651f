#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/sprite.h"
#include "platform/gl/font_atlas.h"
#include "platform/gl/ui_quads.h"

namespace platform {

// Frames a mesh or texture may go unused before its GPU copy is dropped.
constexpr std::int64_t kEvictAfterFrames = 600;

// The GPU copies of sprites, made on first use and dropped when long unused,
// with the white texel that stands for no sprite and the font's atlas.
class TextureCache {
public:
    // `software`: on the software renderer, which goes without mip levels.
    explicit TextureCache(bool software) : _software(software) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Uploads the white texel and `font`'s atlas, whose own copy it lets go.
    void Init(FontAtlas& font);
    // Counts uses from this frame on.
    void SetFrame(std::int64_t frame) { _frame = frame; }

    // The sprite's texture; the white texel for none or an empty one.
    unsigned int For(const std::shared_ptr<const engine::Sprite>& sprite);
    // What the sprite draws fully opaque; none for no sprite.
    const OpaqueTexels* OpaqueTexelsOf(const std::shared_ptr<const engine::Sprite>& sprite);
    // Drops what has gone unused for kEvictAfterFrames and nobody else holds.
    void Evict();

    unsigned int White() const { return _white; }
    unsigned int Font() const { return _font; }

private:
    struct GpuTexture {
        std::shared_ptr<const engine::Sprite> keep;  // keeps the key's address from being reused
        unsigned int texture = 0;
        std::int64_t lastUsed = 0;
        std::unique_ptr<OpaqueTexels> opaque;  // made when the sprite first casts a shadow
    };

    unsigned int Make(int width, int height, bool coverage, const void* pixels, bool smooth) const;

    bool _software = false;
    unsigned int _white = 0, _font = 0;
    std::unordered_map<const engine::Sprite*, GpuTexture> _textures;
    std::int64_t _frame = 0;
};

}  // namespace platform
