/*
 * Uploads each sprite to GL the first time it is asked for and hands out the texture name from
 * then on, keyed by the sprite's address. For stamps the entry with the frame last given to
 * SetFrame, and Evict measures idle time from that stamp. Init has to run before For, whose
 * fallback is the white texel, and every call that makes or deletes textures needs the GL context
 * current.
 */
#include "platform/gl/texture_cache.h"

#include <utility>
#include <vector>

#include <epoxy/gl.h>

namespace platform {

TextureCache::~TextureCache() {
    for (auto& [key, texture] : _textures) glDeleteTextures(1, &texture.texture);
    glDeleteTextures(1, &_white);
    glDeleteTextures(1, &_font);
}

void TextureCache::Init(FontAtlas& font) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = Make(1, 1, false, white, false);
    _font = Make(FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, true, font.Coverage().data(), false);
    font.ReleaseCoverage();
}

GLuint TextureCache::Make(int width, int height, bool coverage, const void* pixels, bool smooth) const {
    // Generating mip levels makes the software renderer build a program for
    // it, and sampling them costs it more than it shows: there, sprites and
    // floors are drawn at about their own size and look the same without.
    const bool mipmaps = smooth && !_software;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Coverage rows are one byte a texel, so a row 5 wide is 5 bytes; at GL's default alignment of
    // 4 it would be read as 8 and the image would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, width, height, 0, coverage ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    // A mipmap filter on a texture without its levels leaves it incomplete, so the filter and
    // glGenerateMipmap hang on the same flag.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

unsigned int TextureCache::For(const std::shared_ptr<const engine::Sprite>& sprite) {
    if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return _white;
    auto [it, added] = _textures.try_emplace(sprite.get());
    GpuTexture& gpu = it->second;
    gpu.lastUsed = _frame;
    if (added) {
        gpu.keep = sprite;
        const std::vector<std::uint8_t>& pixels = sprite->Pixels();
        // GL reads width * height * 4 bytes unchecked, 16 for a 2x2 sprite. A buffer of another
        // size is not uploaded: the entry stays at texture 0, drawn white and not retried while it
        // lives.
        const bool whole = pixels.size() == static_cast<std::size_t>(sprite->Width()) * sprite->Height() * 4;
        gpu.texture = whole ? Make(sprite->Width(), sprite->Height(), false, pixels.data(), true) : 0;
        sprite->ReleasePixels();
    }
    return gpu.texture != 0 ? gpu.texture : _white;
}

const OpaqueTexels* TextureCache::OpaqueTexelsOf(const std::shared_ptr<const engine::Sprite>& sprite) {
    if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return nullptr;
    // Read before the upload lets the sprite's pixels go, so that they are
    // not decoded again and kept.
    const auto known = _textures.find(sprite.get());
    std::unique_ptr<OpaqueTexels> opaque;
    if (known == _textures.end() || !known->second.opaque) opaque = std::make_unique<OpaqueTexels>(*sprite);
    // Makes the entry if there is none, so the lookup below cannot fail, and counts as a use.
    For(sprite);
    GpuTexture& gpu = _textures.at(sprite.get());
    if (opaque) gpu.opaque = std::move(opaque);
    // For lets the pixels go only when it adds the entry; for one already known, the texels above
    // may have read them again.
    sprite->ReleasePixels();
    return gpu.opaque.get();
}

void TextureCache::Evict() {
    std::erase_if(_textures, [&](auto& entry) {
        const GpuTexture& gpu = entry.second;
        // A count of 1 is the cache's own hold. A sprite last used in frame 100 can go from frame
        // 700 on.
        if (_frame - gpu.lastUsed < kEvictAfterFrames || gpu.keep.use_count() > 1) return false;
        glDeleteTextures(1, &gpu.texture);
        return true;
    });
}

}  // namespace platform
