/*
 * Gathers quads as loose triangles in memory and draws them in one call when the texture or shader
 * variant changes. Quad appends six vertices, flushing first if the new quad cannot join those
 * waiting; Flush copies the batch behind earlier ones in a shared vertex store and draws it from
 * there. Init must succeed before anything is drawn, and BeginFrame opens each frame. The caller
 * flushes at the end, and also before SetTransform, because the matrix is read only at the flush.
 */
#include "platform/gl/quad_batch.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/shader_sources.h"

namespace platform {
namespace {

// The store's first size: a busy frame's quads fit, a few hundred kilobytes.
constexpr std::size_t kBufferMin = std::size_t{1} << 18;

}  // namespace

// GL ignores the name 0, so this also works after an Init that failed halfway.
QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
    for (const QuadProgram& quad : _programs) glDeleteProgram(quad.program);
}

bool QuadBatch::Init(ProgramCache& programs, std::string& error) {
    for (const QuadKind kind : {QuadKind::Plain, QuadKind::Coverage, QuadKind::Outline, QuadKind::Textured}) {
        QuadProgram& built = _programs[static_cast<int>(kind)];
        // In the order of QuadKind, whose value indexes both this table and _programs.
        static constexpr const char* kDefines[] = {"", "COVERAGE", "OUTLINE", "TEXTURED"};
        const char* define = kDefines[static_cast<int>(kind)];
        built.program = programs.Build(ShaderSource(kQuadVertex, define), ShaderSource(kQuadFragment, define), error);
        if (built.program == 0) return false;
        auto quad = [&](const char* name) { return glGetUniformLocation(built.program, name); };
        built.uniforms = {quad("uTransform"), quad("uTexture")};
    }

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // Bound before the pointers are set: each glVertexAttribPointer records the buffer bound at
    // that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, taps.bounds)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, taps.reach)));
    glBindVertexArray(0);
    return true;
}

void QuadBatch::BeginFrame(glm::vec2 screen) {
    // Bottom and top are swapped so that y grows downwards: on 800 by 600, (0, 0) lands at clip
    // (-1, 1) and (800, 600) at (1, -1). The minimum of 1 avoids a division by zero for an empty
    // screen.
    _transform = glm::ortho(0.0f, std::max(screen.x, 1.0f), std::max(screen.y, 1.0f), 0.0f);
    // Each frame's quads start a fresh store, the last frame's draws may still read theirs.
    _bufferUsed = 0;
}

void QuadBatch::Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
                     unsigned int texture, bool coverage, const Taps* taps) {
    const QuadKind kind = coverage ? (taps != nullptr ? QuadKind::Outline : QuadKind::Coverage)
                          : texture == _textures.White() ? QuadKind::Plain
                                                         : QuadKind::Textured;
    // Comes before the two assignments below, since Flush draws with the old texture and kind.
    if (!_quads.empty() && (texture != _texture || kind != _kind)) Flush();
    _texture = texture;
    _kind = kind;
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3}) _quads.push_back({corners[i], uvs[i], color, taps != nullptr ? *taps : Taps{}});
}

void QuadBatch::Flush() {
    if (_quads.empty()) return;
    glDisable(GL_CULL_FACE);  // quads show both sides
    const QuadProgram& quad = _programs[static_cast<int>(_kind)];
    glUseProgram(quad.program);
    glUniformMatrix4fv(quad.uniforms.transform, 1, GL_FALSE, glm::value_ptr(_transform));
    glUniform1i(quad.uniforms.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const std::size_t bytes = _quads.size() * sizeof(QuadVertex);
    // With 250000 of 262144 bytes used, a batch of 20000 does not fit: the store doubles to 524288
    // and writing restarts at 0. A batch larger than the doubled store sets the size itself.
    if (_bufferUsed + bytes > _bufferSize) {
        _bufferSize = std::max({2 * _bufferSize, bytes, kBufferMin});
        _bufferUsed = 0;
    }
    // A new store: draws still pending keep reading the old one.
    if (_bufferUsed == 0) glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferSize), nullptr, GL_STREAM_DRAW);
    // Unsynchronised: no pending draw reads the range written.
    void* to = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(_bufferUsed), static_cast<GLsizeiptr>(bytes),
                                GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (to != nullptr) {
        std::memcpy(to, _quads.data(), bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        // Each flush adds whole vertices, so the offset divides evenly into the index of this
        // batch's first vertex.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(_bufferUsed / sizeof(QuadVertex)),
                     static_cast<GLsizei>(_quads.size()));
        _bufferUsed += bytes;
    }
    _quads.clear();
}

}  // namespace platform
