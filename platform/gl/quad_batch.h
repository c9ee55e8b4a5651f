#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/program_cache.h"
#include "platform/gl/texture_cache.h"

namespace platform {

// What an outline quad reads round each of its pixels: the glyph's atlas
// rectangle (corners), and its copies' offset and radius in atlas units.
struct Taps {
    glm::vec4 bounds{0.0f};
    glm::vec4 reach{0.0f};
};

// Quads (UI, text, sprites and particles in the world) gathered into one
// draw for as long as their texture and kind stay the same.
class QuadBatch {
public:
    // `textures`: whose white texel marks a plain quad.
    explicit QuadBatch(const TextureCache& textures) : _textures(textures) {}
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool Init(ProgramCache& programs, std::string& error);
    // A fresh store for the frame, whose screen items are given in `screen` units.
    void BeginFrame(glm::vec2 screen);

    // Where the corners go: the screen's by default.
    const glm::mat4& Transform() const { return _transform; }
    void SetTransform(const glm::mat4& transform) { _transform = transform; }

    // One quad, corners in order round it; `coverage`: the texture is a
    // one-channel atlas, read round each pixel as `taps` say when given.
    void Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color, unsigned int texture,
              bool coverage, const Taps* taps = nullptr);
    // Draws what is gathered.
    void Flush();

private:
    struct QuadVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        Taps taps;
    };
    struct QuadProgram {
        unsigned int program = 0;
        struct {
            int transform, texture;
        } uniforms{};
    };
    enum class QuadKind { Plain, Coverage, Outline, Textured };

    const TextureCache& _textures;
    QuadProgram _programs[4];  // by QuadKind
    unsigned int _vao = 0, _vbo = 0;
    std::vector<QuadVertex> _quads;
    // The quads of a frame share one store, each flush after the last, in
    // bytes: a store of its own for each flush costs the software renderer
    // an allocation and the page faults of touching it, dozens of times a frame.
    std::size_t _bufferSize = 0;
    std::size_t _bufferUsed = 0;  // none: the next flush starts a new store
    unsigned int _texture = 0;
    QuadKind _kind = QuadKind::Plain;
    glm::mat4 _transform{1.0f};
};

}  // namespace platform
