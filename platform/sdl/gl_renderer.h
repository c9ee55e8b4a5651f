#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_list.h"
#include "engine/ui/ui_draw_list.h"
#include "platform/sdl/font_atlas.h"

namespace platform {

// Draws render lists and screen items with OpenGL 3.3 core into an offscreen
// frame, shows it in the window and reads it back for screenshots. Needs a
// current context for its whole life.
class GlRenderer {
public:
    // Nothing, with the reason in `error`, when shaders or the font fail.
    // `samples` per pixel smooth edges (as many as the driver allows; 0 or 1: none).
    static std::unique_ptr<GlRenderer> Create(int samples, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `pixels`: the drawable's size; `screen`: the size screen items are given in.
    void BeginFrame(glm::ivec2 pixels, glm::vec2 screen, const glm::vec4& clearColor);
    void DrawWorld(const engine::RenderList& list);
    // Over what is drawn so far, in the list's order.
    void DrawUi(const std::vector<engine::UiDrawItem>& items);
    // Copies the frame to the window's back buffer.
    void EndFrame();

    // The last frame, RGBA rows top first.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    const FontAtlas& Font() const { return *_font; }

private:
    struct QuadVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct GpuMesh {
        std::shared_ptr<const engine::Mesh> keep;  // keeps the key's address from being reused
        unsigned int vao = 0, vbo = 0;
        int count = 0;
        std::int64_t lastUsed = 0;
    };
    struct GpuTexture {
        std::shared_ptr<const engine::Sprite> keep;
        unsigned int texture = 0;
        std::int64_t lastUsed = 0;
    };

    GlRenderer() = default;
    bool Init(std::string& error);
    void ResizeTarget(glm::ivec2 pixels);
    const GpuMesh& MeshFor(const std::shared_ptr<const engine::Mesh>& mesh);
    unsigned int TextureFor(const std::shared_ptr<const engine::Sprite>& sprite);
    void Evict();

    void DrawMesh(const engine::RenderItem& item);
    void AddWorldQuad(const engine::RenderItem& item, const glm::mat4& view);
    void AddWorldText(const engine::RenderItem& item);
    void AddUiImage(const engine::UiDrawItem& item);
    void AddUiText(const engine::UiDrawItem& item);
    // Batched quads: flushed whenever the texture or its kind changes.
    void Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
              unsigned int texture, bool coverage);
    void FlushQuads();

    std::unique_ptr<FontAtlas> _font;
    unsigned int _meshProgram = 0, _quadProgram = 0;
    struct {
        int model, viewProjection, normalMatrix, tint, tiling, boundsMin, boundsSize, lightDirection, texture;
    } _meshUniforms{};
    struct {
        int transform, coverage, texture;
    } _quadUniforms{};
    unsigned int _quadVao = 0, _quadVbo = 0;
    unsigned int _whiteTexture = 0, _fontTexture = 0, _dotTexture = 0;
    unsigned int _frameBuffer = 0, _colorTarget = 0, _depthTarget = 0;
    int _samples = 0;
    unsigned int _sampledBuffer = 0, _sampledColor = 0, _sampledDepth = 0;
    glm::ivec2 _targetSize{0};

    std::vector<QuadVertex> _quads;
    unsigned int _quadTexture = 0;
    bool _quadCoverage = false;
    glm::mat4 _quadTransform{1.0f};

    std::unordered_map<const engine::Mesh*, GpuMesh> _meshes;
    std::unordered_map<const engine::Sprite*, GpuTexture> _textures;
    std::int64_t _frame = 0;
};

}  // namespace platform
