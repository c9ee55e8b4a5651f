#include "platform/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/resource/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "platform/gl/mesh_indexing.h"
#include "platform/gl/program_cache.h"
#include "platform/gl/row_split.h"

namespace platform {
namespace {

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
uniform float uTiling;
uniform vec3 uBoundsMin;
uniform vec3 uBoundsSize;
uniform vec3 uLightDirection;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
    // Lit at the corners: the parts are small on screen and their faces flat
    // or finely divided, and the software renderer shades every pixel on the
    // frame's few threads.
    vec3 normal = normalize(uNormalMatrix * aNormal);
    // Half-lambert keeps the sides away from the light readable.
    float diffuse = dot(normal, -uLightDirection) * 0.5 + 0.5;
    vec4 color = aColor * uTint;
    vColor = vec4(color.rgb * (0.35 + 0.75 * diffuse * diffuse), color.a);
    vUv = uTiling > 0.0 ? aPosition.xz * uTiling
                        : (aPosition.xz - uBoundsMin.xz) / max(uBoundsSize.xz, vec2(1e-4));
}
)";

// Built twice: with the texture, and without it for the untextured meshes
// that are most of a frame, whose white texel the software renderer would
// still fetch for every pixel.
constexpr const char* kMeshFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = vec4(vColor.rgb * texture(uTexture, vUv).rgb, vColor.a);
#else
    fragColor = vColor;
#endif
}
)";

constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
#ifdef OUTLINE
layout(location = 3) in vec4 aBounds;
layout(location = 4) in vec4 aReach;
flat out vec4 vBounds;
flat out vec4 vReach;
#endif
void main() {
    gl_Position = uTransform * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
#ifdef OUTLINE
    vBounds = aBounds;
    vReach = aReach;
#endif
}
)";

// Built four times: plain quads (panels, veils), coverage quads (text), text
// outlines and sprites. The software renderer shades every quad pixel on the
// CPU, and full-screen veils and big panels are most of a frame's UI: a plain
// quad reads no texel, and no quad pays for the other kinds' steps.
constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
#ifdef OUTLINE
flat in vec4 vBounds;  // the glyph's atlas rectangle
flat in vec4 vReach;   // the copies' offset and radius, in atlas units
const vec2 kRound[8] = vec2[8](vec2(1.0, 0.0), vec2(0.70710678, 0.70710678), vec2(0.0, 1.0),
                               vec2(-0.70710678, 0.70710678), vec2(-1.0, 0.0), vec2(-0.70710678, -0.70710678),
                               vec2(0.0, -1.0), vec2(0.70710678, -0.70710678));
#endif
void main() {
#if defined(OUTLINE)
    // Eight copies of the glyph round it in one colour, as if blended one
    // after the other: what shows through is what each of them leaves.
    float through = 1.0;
    for (int i = 0; i < 8; ++i) {
        vec2 tap = vUv - vReach.xy - vReach.zw * kRound[i];
        float inside = float(all(greaterThanEqual(tap, vBounds.xy)) && all(lessThanEqual(tap, vBounds.zw)));
        through *= 1.0 - vColor.a * inside * textureLod(uTexture, tap, 0.0).r;
    }
    fragColor = vec4(vColor.rgb, 1.0 - through);
#elif defined(COVERAGE)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
#elif defined(TEXTURED)
    fragColor = texture(uTexture, vUv) * vColor;
#else
    fragColor = vColor;
#endif
}
)";

// A shader source with the switch `define` set (none when empty).
std::string ShaderSource(const char* body, std::string_view define) {
    return std::string("#version 330 core\n") + (define.empty() ? "" : "#define " + std::string(define) + "\n") + body;
}

// The quad store's first size: a busy frame's quads fit, a few hundred kilobytes.
constexpr std::size_t kQuadBufferMin = std::size_t{1} << 18;

// Frames a mesh or texture may go unused before its GPU copy is dropped.
constexpr std::int64_t kEvictAfterFrames = 600;

// Where a 3 x 3 alignment puts text: across, and down (0 top, 0.5 middle, 1 bottom).
HorizontalAlign Across(int alignment) { return static_cast<HorizontalAlign>(alignment % 3); }
float Down(int alignment) { return static_cast<float>(alignment / 3) * 0.5f; }

// Where a radial fill turns about (in the rectangle, y downwards) and the
// angle it starts from (degrees clockwise from up), by method and origin.
struct Sweep {
    glm::vec2 centre;
    float start;
    float total;
};

Sweep RadialSweep(engine::Image::FillMethod method, int origin) {
    using Method = engine::Image::FillMethod;
    origin = ((origin % 4) + 4) % 4;
    if (method == Method::Radial90) {
        static const Sweep kCorners[4] = {{{0, 1}, 0, 90}, {{0, 0}, 90, 90}, {{1, 0}, 180, 90}, {{1, 1}, 270, 90}};
        return kCorners[origin];
    }
    if (method == Method::Radial180) {
        static const Sweep kEdges[4] = {{{0.5f, 1}, 270, 180}, {{0, 0.5f}, 0, 180}, {{0.5f, 0}, 90, 180}, {{1, 0.5f}, 180, 180}};
        return kEdges[origin];
    }
    static const float kStarts[4] = {180, 90, 0, 270};
    return {{0.5f, 0.5f}, kStarts[origin], 360};
}

// A UI item's rectangle as it lies on screen, turned by the item's rotation:
// maps pixels from the unturned rectangle's top left to screen pixels.
struct ScreenFrame {
    glm::vec2 origin, across, down;
    glm::vec3 At(glm::vec2 p) const { return glm::vec3(origin + across * p.x + down * p.y, 0.0f); }
};

ScreenFrame FrameOf(const engine::UiDrawItem& item) {
    const auto corners = item.Corners();
    const glm::vec2 size = glm::max(item.max - item.min, glm::vec2(1e-6f));
    return {corners[0], (corners[1] - corners[0]) / size.x, (corners[3] - corners[0]) / size.y};
}

// The point of the unit rectangle's edge seen from `centre` at `degrees`.
glm::vec2 Rim(glm::vec2 centre, float degrees) {
    const float a = glm::radians(degrees);
    const glm::vec2 d(std::sin(a), -std::cos(a));
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) continue;
        const float bound = d[axis] > 0.0f ? 1.0f : 0.0f;
        t = std::min(t, (bound - centre[axis]) / d[axis]);
    }
    return centre + d * std::max(t, 0.0f);
}

}  // namespace

bool IsSoftwareRenderer(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (renderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

bool AntialiasingFor(std::optional<bool> forced, bool softwareRenderer) {
    // In software, 4x samples cost more than the rest of the frame together.
    return forced.value_or(!softwareRenderer);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(std::optional<bool> antialiasing, std::string& error,
                                               const std::filesystem::path& fontCache,
                                               const std::filesystem::path& programCache) {
    auto font = fontCache.empty() ? FontAtlas::Load(DefaultFontPath(), error)
                                  : FontAtlas::LoadCached(DefaultFontPath(), fontCache, error);
    if (!font) return nullptr;
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    renderer->_rendererName = name != nullptr ? name : "";
    renderer->_software = IsSoftwareRenderer(renderer->_rendererName);
    if (AntialiasingFor(antialiasing, renderer->_software)) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        renderer->_samples = std::min(kAntialiasingSamples, static_cast<int>(most));
        if (renderer->_samples < 2) renderer->_samples = 0;
    }
    if (!renderer->Init(std::move(font), programCache, error)) return nullptr;
    return renderer;
}

GLuint GlRenderer::MakeTexture(int width, int height, bool coverage, const void* pixels, bool smooth) const {
    // Generating mip levels makes the software renderer build a program for
    // it, and sampling them costs it more than it shows: there, sprites and
    // floors are drawn at about their own size and look the same without.
    const bool mipmaps = smooth && !_software;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, width, height, 0, coverage ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

std::string GlRenderer::DriverKey() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return _rendererName + "|" + (version != nullptr ? version : "");
}

bool GlRenderer::BuildMeshPrograms(ProgramCache& programs, MeshProgram (&built)[2], std::string& error) {
    for (const bool textured : {false, true}) {
        MeshProgram& program = built[textured ? 1 : 0];
        program.program = programs.Build(kMeshVertex, ShaderSource(kMeshFragment, textured ? "TEXTURED" : ""), error);
        if (program.program == 0) return false;
        auto mesh = [&](const char* name) { return glGetUniformLocation(program.program, name); };
        program.uniforms = {mesh("uModelViewProjection"), mesh("uNormalMatrix"), mesh("uTint"), mesh("uTiling"),
                            mesh("uBoundsMin"), mesh("uBoundsSize"), mesh("uLightDirection"), mesh("uTexture")};
    }
    return true;
}

bool GlRenderer::Init(std::unique_ptr<FontAtlas> font, const std::filesystem::path& programCache,
                      std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        return false;
    }
    _font = std::move(font);
    _programCache = programCache;
    ProgramCache programs(programCache, DriverKey());
    if (!BuildMeshPrograms(programs, _meshPrograms, error)) return false;
    for (const QuadKind kind : {QuadKind::Plain, QuadKind::Coverage, QuadKind::Outline, QuadKind::Textured}) {
        QuadProgram& built = _quadPrograms[static_cast<int>(kind)];
        static constexpr const char* kDefines[] = {"", "COVERAGE", "OUTLINE", "TEXTURED"};
        const char* define = kDefines[static_cast<int>(kind)];
        built.program = programs.Build(ShaderSource(kQuadVertex, define), ShaderSource(kQuadFragment, define), error);
        if (built.program == 0) return false;
        auto quad = [&](const char* name) { return glGetUniformLocation(built.program, name); };
        built.uniforms = {quad("uTransform"), quad("uTexture")};
    }
    if (const std::string failure = programs.Save(); !failure.empty()) {
        engine::Log::Warning(fmt::format("Program cache {} not written: {}", programCache.string(), failure));
    }

    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadVbo);
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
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

    const std::uint8_t white[4] = {255, 255, 255, 255};
    _whiteTexture = MakeTexture(1, 1, false, white, false);
    _fontTexture = MakeTexture(FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, true, _font->Coverage().data(), false);
    _font->ReleaseCoverage();
    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL failed while setting up the renderer";
        return false;
    }
    return true;
}

GlRenderer::~GlRenderer() {
    if (_worker) {
        if (_warming) _worker->Wait();
        _worker->Start([&] {
            for (auto& [buffer, vertexArray] : _side.vertexArrays) glDeleteVertexArrays(1, &vertexArray);
            glDeleteFramebuffers(1, &_side.frameBuffer);
            for (const MeshProgram& mesh : _side.programs) glDeleteProgram(mesh.program);
        });
        _worker->Wait();
        _worker.reset();
    }
    for (auto& [key, mesh] : _meshes) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    for (auto& [key, texture] : _textures) glDeleteTextures(1, &texture.texture);
    glDeleteTextures(1, &_whiteTexture);
    glDeleteTextures(1, &_fontTexture);
    glDeleteBuffers(1, &_quadVbo);
    glDeleteVertexArrays(1, &_quadVao);
    for (const MeshProgram& mesh : _meshPrograms) glDeleteProgram(mesh.program);
    for (const QuadProgram& quad : _quadPrograms) glDeleteProgram(quad.program);
    glDeleteFramebuffers(1, &_captureBuffer);
    glDeleteRenderbuffers(1, &_captureColor);
    glDeleteRenderbuffers(1, &_captureDepth);
    glDeleteFramebuffers(1, &_sampledBuffer);
    glDeleteRenderbuffers(1, &_sampledColor);
    glDeleteRenderbuffers(1, &_sampledDepth);
}

namespace {

// Colour and depth render buffers of `pixels` attached to `buffer`, made on first use.
void SizeFrame(unsigned int& buffer, unsigned int& color, unsigned int& depth, int samples, glm::ivec2 pixels) {
    if (buffer == 0) {
        glGenFramebuffers(1, &buffer);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, pixels.x, pixels.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, pixels.x, pixels.y);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

}  // namespace

void GlRenderer::ResizeCapture(glm::ivec2 pixels) {
    if (pixels == _captureSize && _captureBuffer != 0) return;
    _captureSize = pixels;
    ++_captureGeneration;
    SizeFrame(_captureBuffer, _captureColor, _captureDepth, 0, pixels);
}

void GlRenderer::ResizeSampled(glm::ivec2 pixels) {
    if (pixels == _sampledSize && _sampledBuffer != 0) return;
    _sampledSize = pixels;
    SizeFrame(_sampledBuffer, _sampledColor, _sampledDepth, _samples, pixels);
}

void GlRenderer::BeginFrame(glm::ivec2 pixels, glm::vec2 screen, const glm::vec4& clearColor, Target target) {
    if (_warming) {
        _worker->Wait();
        _warming = false;
    }
    ++_frame;
    _target = target;
    _clearColor = clearColor;
    _frameSize = glm::max(pixels, glm::ivec2(1));
    if (target == Target::Capture) ResizeCapture(_frameSize);
    if (_samples > 1) ResizeSampled(_frameSize);
    glBindFramebuffer(GL_FRAMEBUFFER, _samples > 1 ? _sampledBuffer : target == Target::Capture ? _captureBuffer : 0);
    glViewport(0, 0, _frameSize.x, _frameSize.y);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClearDepth(1.0);
    // Cleared by the first drawing: a world drawn by two threads is cleared
    // by each in its own rows.
    _clearPending = true;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _quadTransform = glm::ortho(0.0f, std::max(screen.x, 1.0f), std::max(screen.y, 1.0f), 0.0f);
    // Each frame's quads start a fresh store, the last frame's draws may still read theirs.
    _quadBufferUsed = 0;
}

namespace {

// The mesh vertex layout, into the bound vertex array from the bound vertex buffer.
void BindMeshAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex),
                          reinterpret_cast<void*>(offsetof(engine::MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex),
                          reinterpret_cast<void*>(offsetof(engine::MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex),
                          reinterpret_cast<void*>(offsetof(engine::MeshVertex, color)));
}

}  // namespace

const GlRenderer::GpuMesh& GlRenderer::MeshFor(const std::shared_ptr<const engine::Mesh>& mesh) {
    auto [it, added] = _meshes.try_emplace(mesh.get());
    GpuMesh& gpu = it->second;
    gpu.lastUsed = _frame;
    if (!added) return gpu;
    gpu.keep = mesh;
    // Corners shared between triangles are sent once and shaded once: the
    // software renderer shades vertices on the calling thread, one by one.
    IndexedMesh indexed = Indexed(mesh->Triangles());
    gpu.facing = GroupByFacing(indexed);
    gpu.count = static_cast<int>(indexed.indices.size());
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ebo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexed.vertices.size() * sizeof(engine::MeshVertex)),
                 indexed.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexed.indices.size() * sizeof(std::uint32_t)),
                 indexed.indices.data(), GL_STATIC_DRAW);
    BindMeshAttributes();
    glBindVertexArray(0);
    return gpu;
}

unsigned int GlRenderer::TextureFor(const std::shared_ptr<const engine::Sprite>& sprite) {
    if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return _whiteTexture;
    auto [it, added] = _textures.try_emplace(sprite.get());
    GpuTexture& gpu = it->second;
    gpu.lastUsed = _frame;
    if (added) {
        gpu.keep = sprite;
        const std::vector<std::uint8_t>& pixels = sprite->Pixels();
        const bool whole = pixels.size() == static_cast<std::size_t>(sprite->Width()) * sprite->Height() * 4;
        gpu.texture = whole ? MakeTexture(sprite->Width(), sprite->Height(), false, pixels.data(), true) : 0;
        sprite->ReleasePixels();
    }
    return gpu.texture != 0 ? gpu.texture : _whiteTexture;
}

void GlRenderer::Evict() {
    std::erase_if(_meshes, [&](auto& entry) {
        const GpuMesh& gpu = entry.second;
        if (_frame - gpu.lastUsed < kEvictAfterFrames || gpu.keep.use_count() > 1) return false;
        if (_worker) _side.deadBuffers.push_back(gpu.vbo);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
        glDeleteVertexArrays(1, &gpu.vao);
        return true;
    });
    std::erase_if(_textures, [&](auto& entry) {
        const GpuTexture& gpu = entry.second;
        if (_frame - gpu.lastUsed < kEvictAfterFrames || gpu.keep.use_count() > 1) return false;
        glDeleteTextures(1, &gpu.texture);
        return true;
    });
}

void GlRenderer::DrawMesh(const engine::RenderItem& item) {
    const GpuMesh& gpu = MeshFor(item.mesh);
    DrawMesh(item, gpu, TextureFor(item.texture), _meshPrograms, gpu.vao);
}

void GlRenderer::DrawMesh(const engine::RenderItem& item, const GpuMesh& gpu, unsigned int texture,
                          const MeshProgram (&programs)[2], unsigned int vao) {
    // One product a draw instead of one a vertex: the software renderer runs the vertex stage serially.
    const glm::mat4 modelViewProjection = _viewProjection * item.model;
    if (_cull) {
        // Meshes turn their outer side by the right-hand rule; a view or a
        // scale that mirrors (the camera's own view does, the world being
        // left-handed) shows that side wound the other way round.
        const bool mirrored = (glm::determinant(glm::mat3(_view)) < 0.0f) != (glm::determinant(glm::mat3(item.model)) < 0.0f);
        glEnable(GL_CULL_FACE);
        glFrontFace(mirrored ? GL_CW : GL_CCW);
    }
    const MeshProgram& mesh = programs[item.texture ? 1 : 0];
    const auto& uniforms = mesh.uniforms;
    glUseProgram(mesh.program);
    glUniformMatrix4fv(uniforms.modelViewProjection, 1, GL_FALSE, glm::value_ptr(modelViewProjection));
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(uniforms.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(uniforms.tint, 1, glm::value_ptr(item.color));
    glUniform1f(uniforms.tiling, item.textureTiling);
    const glm::vec3 boundsMin = item.mesh->MappingMin();
    const glm::vec3 boundsSize = item.mesh->MappingMax() - boundsMin;
    glUniform3fv(uniforms.boundsMin, 1, glm::value_ptr(boundsMin));
    glUniform3fv(uniforms.boundsSize, 1, glm::value_ptr(boundsSize));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao);
    if (!_cull || !_eye) {
        glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
        return;
    }
    // Groups of faces all turned away are left out; the rest go in as few
    // runs of neighbouring groups as they make.
    const glm::vec3 eye(glm::inverse(item.model) * glm::vec4(*_eye, 1.0f));
    std::uint32_t first = 0, count = 0;
    for (int group = 0; group < FacingGroups::kGroups; ++group) {
        const FacingGroups::Range& range = gpu.facing.ranges[static_cast<std::size_t>(group)];
        if (!gpu.facing.TurnedAway(group, eye)) {
            if (count == 0) first = range.first;
            count += range.count;
            continue;
        }
        DrawIndices(first, count);
        count = 0;
    }
    DrawIndices(first, count);
}

void GlRenderer::DrawIndices(std::uint32_t first, std::uint32_t count) {
    if (count == 0) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
}

void GlRenderer::Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
                      unsigned int texture, bool coverage, const Taps* taps) {
    const QuadKind kind = coverage ? (taps != nullptr ? QuadKind::Outline : QuadKind::Coverage)
                          : texture == _whiteTexture ? QuadKind::Plain
                                                     : QuadKind::Textured;
    if (!_quads.empty() && (texture != _quadTexture || kind != _quadKind)) FlushQuads();
    _quadTexture = texture;
    _quadKind = kind;
    for (int i : {0, 1, 2, 0, 2, 3}) _quads.push_back({corners[i], uvs[i], color, taps != nullptr ? *taps : Taps{}});
}

void GlRenderer::FlushQuads() {
    if (_quads.empty()) return;
    glDisable(GL_CULL_FACE);  // quads show both sides
    const QuadProgram& quad = _quadPrograms[static_cast<int>(_quadKind)];
    glUseProgram(quad.program);
    glUniformMatrix4fv(quad.uniforms.transform, 1, GL_FALSE, glm::value_ptr(_quadTransform));
    glUniform1i(quad.uniforms.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _quadTexture);
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    const std::size_t bytes = _quads.size() * sizeof(QuadVertex);
    if (_quadBufferUsed + bytes > _quadBufferSize) {
        _quadBufferSize = std::max({2 * _quadBufferSize, bytes, kQuadBufferMin});
        _quadBufferUsed = 0;
    }
    // A new store: draws still pending keep reading the old one.
    if (_quadBufferUsed == 0) glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_quadBufferSize), nullptr, GL_STREAM_DRAW);
    // Unsynchronised: no pending draw reads the range written.
    void* to = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(_quadBufferUsed), static_cast<GLsizeiptr>(bytes),
                                GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (to != nullptr) {
        std::memcpy(to, _quads.data(), bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(_quadBufferUsed / sizeof(QuadVertex)),
                     static_cast<GLsizei>(_quads.size()));
        _quadBufferUsed += bytes;
    }
    _quads.clear();
}

void GlRenderer::AddWorldQuad(const engine::RenderItem& item, const glm::mat4& view) {
    glm::vec3 corners[4];
    const glm::vec2 low = -item.pivot * item.size;
    const glm::vec2 high = (glm::vec2(1.0f) - item.pivot) * item.size;
    const glm::vec2 local[4] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
    if (item.kind == engine::RenderKind::Billboard) {
        const glm::mat4 cameraPose = glm::inverse(view);
        const glm::vec3 right = glm::normalize(glm::vec3(cameraPose[0]));
        const glm::vec3 up = glm::normalize(glm::vec3(cameraPose[1]));
        const glm::vec3 centre(item.model[3]);
        for (int i = 0; i < 4; ++i) corners[i] = centre + right * local[i].x + up * local[i].y;
    } else {
        for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(item.model * glm::vec4(local[i], 0.0f, 1.0f));
    }
    // Sprite rows run top first.
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const unsigned int texture = TextureFor(item.texture);
    if (texture != _whiteTexture) {
        Quad(corners, uvs, item.color, texture, false);
        return;
    }
    // A particle without a sprite is the atlas's dot, a plain quad its solid
    // block: with the text around them they are one draw, not one each.
    const AtlasArea area = item.kind == engine::RenderKind::Billboard ? FontAtlas::Dot() : FontAtlas::Solid();
    glm::vec2 atlasUvs[4];
    for (int i = 0; i < 4; ++i) atlasUvs[i] = glm::mix(area.uv0, area.uv1, uvs[i]);
    Quad(corners, atlasUvs, item.color, _fontTexture, true);
}

void GlRenderer::AddWorldText(const engine::RenderItem& item) {
    const int alignment = static_cast<int>(item.alignment);
    const HorizontalAlign across = Across(alignment);
    const TextLayout layout =
        item.maxWidth > 0.0f
            ? _font->LayoutToFit({TextRun{item.text, item.fontSize}}, across, {item.maxWidth, 0.0f}, item.minFontSize)
            : _font->Layout(item.text, item.fontSize, across);
    // The object's origin sits at the block's point the alignment names.
    const float left = across == HorizontalAlign::Left     ? 0.0f
                       : across == HorizontalAlign::Center ? -layout.size.x * 0.5f
                                                           : -layout.size.x;
    const float top = layout.size.y * Down(alignment);
    auto place = [&](float x, float y) {
        return glm::vec3(item.model * glm::vec4(left + x, top - y, 0.0f, 1.0f));
    };
    auto quad = [&](glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color,
                    const Taps* taps) {
        const glm::vec3 corners[4] = {place(p0.x, p1.y), place(p1.x, p1.y), place(p1.x, p0.y), place(p0.x, p0.y)};
        const glm::vec2 uvs[4] = {{uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}, uv0};
        Quad(corners, uvs, color, _fontTexture, true, taps);
    };
    // The rim as the UI's: each glyph's quad grown by it reads the glyph round each of its pixels.
    if (item.outline > 0.0f) {
        const glm::vec2 grow(item.outline);
        for (const GlyphQuad& glyph : layout.glyphs) {
            const glm::vec2 step = (glyph.uv1 - glyph.uv0) / glm::max(glyph.p1 - glyph.p0, glm::vec2(1e-6f));
            const Taps taps{{glyph.uv0, glyph.uv1}, {glm::vec2(0.0f), grow * step}};
            quad(glyph.p0 - grow, glyph.p1 + grow, glyph.uv0 - grow * step, glyph.uv1 + grow * step,
                 item.outlineColor, &taps);
        }
    }
    for (const GlyphQuad& glyph : layout.glyphs) quad(glyph.p0, glyph.p1, glyph.uv0, glyph.uv1, item.color, nullptr);
}

void GlRenderer::ClearPending() {
    if (!_clearPending) return;
    _clearPending = false;
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::ClearDepth() {
    ClearPending();
    FlushQuads();
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

namespace {

// Fewer meshes than this are set up sooner than a second hand-over pays back.
constexpr std::size_t kHandOverFrom = 32;
// Nor a world with less than this to set up, in triangles, by two contexts.
constexpr long kSplitFromCost = 20000;
// The software renderer draws in tiles of this many pixels a side: a split
// between two tiles leaves none to both contexts.
constexpr int kTileRows = 64;
// What a draw costs to set up, in triangles.
constexpr int kDrawCost = 24;

}  // namespace

void GlRenderer::DrawWorld(const engine::RenderList& list) {
    const glm::mat4 viewProjection = list.projection * list.view;
    _view = list.view;
    _viewProjection = viewProjection;
    const bool perspective = list.projection[2][3] != 0.0f;
    _eye = perspective ? std::optional<glm::vec3>(list.cameraPosition) : std::nullopt;
    // What every mesh of the frame shares; uniforms stay with their program.
    for (const MeshProgram& mesh : _meshPrograms) {
        glUseProgram(mesh.program);
        glUniform3fv(mesh.uniforms.lightDirection, 1, glm::value_ptr(list.lightDirection));
        glUniform1i(mesh.uniforms.texture, 0);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Opaque means alpha 1: blending would give the same colour, at the cost
    // of reading every pixel back.
    glDisable(GL_BLEND);
    // The software renderer rasterises only what it was handed: halfway
    // through the meshes, its raster threads start on the nearer half while
    // this thread sets up the rest, and at the end on the rest while this
    // thread sets up the UI.
    const bool big = _software && list.opaque.size() >= kHandOverFrom;
    // Only while nothing is drawn yet: each thread clears its own rows.
    const bool parting = big && _worker && _splitting && _clearPending;
    _lastSplit = parting ? SplitOpaque(list) : 0;
    if (_lastSplit != 0) {
        DrawSplit(list.lightDirection);
    } else if (parting) {
        ClearPending();
        DrawResolved(Rows::All);  // not worth parting: from the lists just made
    } else {
        ClearPending();
        const std::size_t handOverAt = big ? list.opaque.size() / 2 : 0;
        for (std::size_t i = 0; i < list.opaque.size(); ++i) {
            if (list.opaque[i].mesh) DrawMesh(list.opaque[i]);
            if (i + 1 == handOverAt) glFlush();
        }
    }
    glEnable(GL_BLEND);

    glDepthMask(GL_FALSE);
    const glm::mat4 screenTransform = _quadTransform;
    _quadTransform = viewProjection;
    // Texts on top are drawn after the rest of the world, over it.
    auto isOnTop = [](const engine::RenderItem& item) { return item.kind == engine::RenderKind::Text && item.onTop; };
    bool anyOnTop = false;
    for (const engine::RenderItem& item : list.transparent) {
        if (isOnTop(item)) {
            anyOnTop = true;
            continue;
        }
        switch (item.kind) {
            case engine::RenderKind::Mesh:
                FlushQuads();
                if (item.mesh) DrawMesh(item);
                break;
            case engine::RenderKind::Sprite:
            case engine::RenderKind::Billboard: AddWorldQuad(item, list.view); break;
            case engine::RenderKind::Text: AddWorldText(item); break;
        }
    }
    FlushQuads();
    if (anyOnTop) {
        glDisable(GL_DEPTH_TEST);
        for (const engine::RenderItem& item : list.transparent) {
            if (isOnTop(item)) AddWorldText(item);
        }
        FlushQuads();
    }
    if (big) glFlush();
    _quadTransform = screenTransform;
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

bool GlRenderer::AttachWorker(std::unique_ptr<GlWorker> worker, std::string& error) {
    // Elsewhere one thread sets up faster than the frame is drawn.
    if (!_software || _samples > 1) {
        error = _software ? "anti-aliased frames are drawn on one thread" : "hardware draws on one thread";
        return false;
    }
    bool built = false;
    std::string failure;
    worker->Start([&] {
        ProgramCache programs(_programCache, DriverKey());
        built = BuildMeshPrograms(programs, _side.programs, failure);
        if (built) glGenFramebuffers(1, &_side.frameBuffer);
    });
    worker->Wait();
    if (!built) {
        error = failure;
        return false;
    }
    _worker = std::move(worker);
    // The software renderer compiles code for each new drawing state the
    // first time it meets it: 30 ms in the first parted world's frame, for
    // the worker's programs and the clearing of rows alone. Met here instead,
    // on both threads at once, before any frame is drawn into the window;
    // the first frame waits for the worker's part.
    if (_worker->DrawsToWindow()) {
        _worker->Start([this] { WarmUp(1, _side.programs); });
        _warming = true;
        WarmUp(0, _meshPrograms);
    }
    return true;
}

void GlRenderer::WarmUp(int tile, const MeshProgram (&programs)[2]) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kTileRows, kTileRows);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, tile * kTileRows, kTileRows, kTileRows);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // A triangle with no area: the state is compiled, nothing is drawn.
    const engine::MeshVertex corners[3]{};
    GLuint vertexArray = 0, buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    BindMeshAttributes();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    for (const MeshProgram& mesh : programs) {
        glUseProgram(mesh.program);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glFinish();
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

unsigned int GlRenderer::SideVertexArray(const GpuMesh& gpu) {
    auto [it, added] = _side.vertexArrays.try_emplace(gpu.vbo, 0);
    if (!added) return it->second;
    glGenVertexArrays(1, &it->second);
    glBindVertexArray(it->second);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    BindMeshAttributes();
    return it->second;
}

int GlRenderer::SplitOpaque(const engine::RenderList& list) {
    if (_target == Target::Window && !_worker->DrawsToWindow()) return 0;
    // Each mesh's buffers and rows, resolved here: the worker touches
    // neither this context's caches nor anything it could upload.
    _splitMeshes.clear();
    _splitRows.clear();
    for (const engine::RenderItem& item : list.opaque) {
        if (!item.mesh) continue;
        const GpuMesh& gpu = MeshFor(item.mesh);
        RowSpan rows = RowsCovered(_viewProjection * item.model, item.mesh->BoundsMin(), item.mesh->BoundsMax(),
                                   _frameSize.y);
        rows.cost = gpu.count / 3 + kDrawCost;
        _splitMeshes.push_back({&item, &gpu, TextureFor(item.texture)});
        _splitRows.push_back(rows);
    }
    return SplitRow(_splitRows, _frameSize.y, kTileRows, kSplitFromCost);
}

void GlRenderer::DrawResolved(Rows which) {
    const int split = _lastSplit;
    const bool side = which == Rows::Above;
    auto mine = [&](const RowSpan& rows) {
        return which == Rows::All || (side ? rows.top > split : rows.bottom < split);
    };
    const auto count = static_cast<std::size_t>(std::count_if(_splitRows.begin(), _splitRows.end(), mine));
    const std::size_t handOverAt = count >= kHandOverFrom ? count / 2 : 0;
    const MeshProgram(&programs)[2] = side ? _side.programs : _meshPrograms;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < _splitMeshes.size(); ++i) {
        if (!mine(_splitRows[i])) continue;
        const SplitMesh& mesh = _splitMeshes[i];
        DrawMesh(*mesh.item, *mesh.gpu, mesh.texture, programs, side ? SideVertexArray(*mesh.gpu) : mesh.gpu->vao);
        if (++drawn == handOverAt) glFlush();
    }
}

void GlRenderer::DrawSplit(const glm::vec3& lightDirection) {
    _clearPending = false;
    // What the worker reads was uploaded here: it starts once that is done.
    GLsync uploaded = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    _worker->Start([&] {
        glClientWaitSync(uploaded, 0, GL_TIMEOUT_IGNORED);
        DrawSideRows(lightDirection);
    });
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, _frameSize.x, _lastSplit);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawResolved(Rows::Below);
    glDisable(GL_SCISSOR_TEST);
    _worker->Wait();
    glDeleteSync(uploaded);
}

void GlRenderer::DrawSideRows(const glm::vec3& lightDirection) {
    for (const unsigned int buffer : _side.deadBuffers) {
        const auto dead = _side.vertexArrays.find(buffer);
        if (dead == _side.vertexArrays.end()) continue;
        glDeleteVertexArrays(1, &dead->second);
        _side.vertexArrays.erase(dead);
    }
    _side.deadBuffers.clear();
    // The window's buffers belong to the window, not to a context: both
    // contexts draw into the same ones, each in its own rows.
    if (_target == Target::Capture) {
        glBindFramebuffer(GL_FRAMEBUFFER, _side.frameBuffer);
        if (_side.attached != _captureGeneration) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _captureColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _captureDepth);
            _side.attached = _captureGeneration;
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, _frameSize.x, _frameSize.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, _lastSplit, _frameSize.x, _frameSize.y - _lastSplit);
    glDepthMask(GL_TRUE);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    for (const MeshProgram& mesh : _side.programs) {
        glUseProgram(mesh.program);
        glUniform3fv(mesh.uniforms.lightDirection, 1, glm::value_ptr(lightDirection));
        glUniform1i(mesh.uniforms.texture, 0);
    }
    DrawResolved(Rows::Above);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    // Drawn to the end before the frame's own context draws over it.
    glFinish();
}

const OpaqueTexels* GlRenderer::OpaqueTexelsOf(const std::shared_ptr<const engine::Sprite>& sprite) {
    if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return nullptr;
    // Read before the upload lets the sprite's pixels go, so that they are
    // not decoded again and kept.
    const auto known = _textures.find(sprite.get());
    std::unique_ptr<OpaqueTexels> opaque;
    if (known == _textures.end() || !known->second.opaque) opaque = std::make_unique<OpaqueTexels>(*sprite);
    TextureFor(sprite);
    GpuTexture& gpu = _textures.at(sprite.get());
    if (opaque) gpu.opaque = std::move(opaque);
    sprite->ReleasePixels();
    return gpu.opaque.get();
}

std::vector<std::vector<UiQuad>> GlRenderer::HiddenParts(const std::vector<engine::UiDrawItem>& items,
                                                          const std::vector<std::shared_ptr<const engine::Sprite>>& sprites) {
    std::vector<std::vector<UiQuad>> hidden(items.size());
    // Mip levels would read texels beyond those checked; and hardware has
    // the fill rate to spare.
    if (!_software || !_uiOcclusion) return hidden;
    // What each image draws fully opaque, in its own pixels.
    std::vector<std::vector<UiQuad>> opaque(items.size());
    for (std::size_t j = 0; j < items.size(); ++j) {
        const engine::UiDrawItem& item = items[j];
        if (item.kind != engine::UiDrawItem::Kind::Image) continue;
        const OpaqueTexels* texels = item.sprite.empty() ? nullptr : OpaqueTexelsOf(sprites[j]);
        if (item.sprite.empty() || texels != nullptr) opaque[j] = OpaqueQuads(item, texels);
    }
    // Items are drawn back to front, and an opaque pixel leaves nothing of
    // what was under it: an image need not draw what a later one covers.
    // Kept a little inside, so that rounding leaves no pixel of the rim to
    // neither of them.
    constexpr float kInside = 1.0f / 64.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::UiDrawItem& under = items[i];
        if (under.kind != engine::UiDrawItem::Kind::Image) continue;
        const glm::vec2 size = under.max - under.min;
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const engine::UiDrawItem& over = items[j];
            // Upright, or turned alike about one pivot (a shadow and its
            // caster), one's pixels are the other's moved by their corners' offset.
            if (opaque[j].empty() || over.rotationDegrees != under.rotationDegrees ||
                (under.rotationDegrees != 0.0f && over.pivot != under.pivot)) {
                continue;
            }
            const glm::vec2 offset = over.min - under.min;
            for (const UiQuad& quad : opaque[j]) {
                const glm::vec2 p0 = quad.p0 + offset + kInside, p1 = quad.p1 + offset - kInside;
                if (p1.x > 0.0f && p1.y > 0.0f && p0.x < size.x && p0.y < size.y) hidden[i].push_back({p0, p1, {}, {}});
            }
        }
    }
    return hidden;
}

void GlRenderer::AddUiImage(const engine::UiDrawItem& item, const std::shared_ptr<const engine::Sprite>& sprite,
                            const std::vector<UiQuad>& hidden) {
    using Method = engine::Image::FillMethod;
    const float fill = std::clamp(item.fill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    const ScreenFrame frame = FrameOf(item);
    const glm::vec2 size = item.max - item.min;
    // The point at (u, v) of the rectangle, v downwards.
    auto at = [&](glm::vec2 uv) { return frame.At(uv * size); };
    const unsigned int texture = TextureFor(sprite);
    const auto method = static_cast<Method>(item.fillMethod);
    // Pieces of the rectangle, less what later items hide of them.
    auto pieces = [&](std::vector<UiQuad> quads) {
        for (const UiQuad& cover : hidden) CutOut(quads, cover.p0, cover.p1);
        for (const UiQuad& quad : quads) {
            const glm::vec3 corners[4] = {frame.At(quad.p0), frame.At({quad.p1.x, quad.p0.y}), frame.At(quad.p1),
                                          frame.At({quad.p0.x, quad.p1.y})};
            const glm::vec2 uvs[4] = {quad.uv0, {quad.uv1.x, quad.uv0.y}, quad.uv1, {quad.uv0.x, quad.uv1.y}};
            Quad(corners, uvs, item.color, texture, false);
        }
    };

    if (item.slice != glm::vec4(0.0f) && sprite) {
        pieces(SliceQuads(item, {sprite->Width(), sprite->Height()}));
        return;
    }
    if (fill < 1.0f && (method == Method::Radial90 || method == Method::Radial180 || method == Method::Radial360)) {
        const Sweep sweep = RadialSweep(method, item.fillOrigin);
        const int steps = std::max(1, static_cast<int>(std::ceil(48.0f * fill * sweep.total / 360.0f)));
        for (int i = 0; i < steps; ++i) {
            const glm::vec2 a = Rim(sweep.centre, sweep.start + sweep.total * fill * static_cast<float>(i) / steps);
            const glm::vec2 b = Rim(sweep.centre, sweep.start + sweep.total * fill * static_cast<float>(i + 1) / steps);
            const glm::vec3 corners[4] = {at(sweep.centre), at(a), at(b), at(b)};
            const glm::vec2 uvs[4] = {sweep.centre, a, b, b};
            Quad(corners, uvs, item.color, texture, false);
        }
        return;
    }
    glm::vec2 low(0.0f), high(1.0f);
    const bool fromEnd = item.fillOrigin == 1;
    if (method == Method::Horizontal) {
        if (fromEnd) low.x = 1.0f - fill; else high.x = fill;
    } else if (method == Method::Vertical) {
        if (fromEnd) high.y = fill; else low.y = 1.0f - fill;  // from the top, or up from the bottom
    }
    pieces({{low * size, high * size, low, high}});
}

void GlRenderer::AddUiText(const engine::UiDrawItem& item) {
    if (item.fontSize <= 0.0f) return;
    std::vector<TextRun> runs;
    if (item.rich) {
        for (const engine::RichTextRun& run : engine::ParseRichText(item.text, item.color, item.fontSize)) {
            runs.push_back({run.text, run.fontSize, run.color});
        }
    } else {
        runs.push_back({item.text, item.fontSize, item.color});
    }
    const glm::vec2 box = item.max - item.min;
    const TextLayout layout =
        item.minFontSize > 0.0f
            ? _font->LayoutToFit(runs, Across(item.alignment), glm::max(box - 2.0f * item.outline, glm::vec2(1.0f)),
                                 item.minFontSize)
            : _font->Layout(runs, Across(item.alignment));
    const float slack = box.x - layout.size.x;
    const HorizontalAlign across = Across(item.alignment);
    const glm::vec2 origin(across == HorizontalAlign::Left     ? 0.0f
                           : across == HorizontalAlign::Center ? slack * 0.5f
                                                               : slack,
                           (box.y - layout.size.y) * Down(item.alignment));
    const ScreenFrame frame = FrameOf(item);
    auto glyphs = [&](glm::vec2 offset, const glm::vec4* color) {
        auto at = [&](glm::vec2 p) { return frame.At(origin + offset + p); };
        for (const GlyphQuad& glyph : layout.glyphs) {
            const glm::vec3 corners[4] = {at(glyph.p0), at({glyph.p1.x, glyph.p0.y}), at(glyph.p1), at({glyph.p0.x, glyph.p1.y})};
            const glm::vec2 uvs[4] = {glyph.uv0, {glyph.uv1.x, glyph.uv0.y}, glyph.uv1, {glyph.uv0.x, glyph.uv1.y}};
            Quad(corners, uvs, color ? *color : glyph.color, _fontTexture, true);
        }
    };
    // Eight copies round the text read as an outline at these sizes: each
    // glyph's are drawn as one quad over all of them, that reads the glyph
    // round each of its pixels. Every copy is in the same colour, so the
    // order they would have been blended in does not matter.
    auto outlines = [&]() {
        auto at = [&](glm::vec2 p) { return frame.At(origin + p); };
        const glm::vec2 low = item.shadowOffset - item.outline, high = item.shadowOffset + item.outline;
        for (const GlyphQuad& glyph : layout.glyphs) {
            const glm::vec2 step = (glyph.uv1 - glyph.uv0) / glm::max(glyph.p1 - glyph.p0, glm::vec2(1e-6f));
            const glm::vec2 p0 = glyph.p0 + low, p1 = glyph.p1 + high;
            const glm::vec2 uv0 = glyph.uv0 + low * step, uv1 = glyph.uv1 + high * step;
            const glm::vec3 corners[4] = {at(p0), at({p1.x, p0.y}), at(p1), at({p0.x, p1.y})};
            const glm::vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
            const Taps taps{{glyph.uv0, glyph.uv1}, {item.shadowOffset * step, item.outline * step}};
            Quad(corners, uvs, item.shadowColor, _fontTexture, true, &taps);
        }
    };
    if (item.shadowColor.a > 0.0f) {
        if (item.outline > 0.0f) {
            outlines();
        } else {
            glyphs(item.shadowOffset, &item.shadowColor);
        }
    }
    glyphs(glm::vec2(0.0f), nullptr);
}

void GlRenderer::DrawUi(const std::vector<engine::UiDrawItem>& items) {
    ClearPending();
    glDisable(GL_DEPTH_TEST);
    // Each image's sprite, looked up once for what it hides and what it draws.
    std::vector<std::shared_ptr<const engine::Sprite>> sprites(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == engine::UiDrawItem::Kind::Image && !items[i].sprite.empty()) {
            sprites[i] = engine::Resources::Load<engine::Sprite>(items[i].sprite);
        }
    }
    const std::vector<std::vector<UiQuad>> hidden = HiddenParts(items, sprites);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::UiDrawItem& item = items[i];
        if (item.kind == engine::UiDrawItem::Kind::Image) {
            AddUiImage(item, sprites[i], hidden[i]);
        } else {
            AddUiText(item);
        }
    }
    FlushQuads();
}

void GlRenderer::EndFrame() {
    ClearPending();
    FlushQuads();
    if (_samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _sampledBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _target == Target::Capture ? _captureBuffer : 0);
        glBlitFramebuffer(0, 0, _frameSize.x, _frameSize.y, 0, 0, _frameSize.x, _frameSize.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (_frame % kEvictAfterFrames == 0) Evict();
}

void GlRenderer::ShowCapture(glm::ivec2 windowPixels, glm::ivec2 origin) {
    if (_captureBuffer == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowPixels.x, windowPixels.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _captureBuffer);
    glBlitFramebuffer(0, 0, _captureSize.x, _captureSize.y, origin.x, origin.y, origin.x + _captureSize.x,
                      origin.y + _captureSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (_captureBuffer == 0) return false;
    width = _captureSize.x;
    height = _captureSize.y;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _captureBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    // Alpha of the frame is coverage bookkeeping, not transparency.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace platform
