#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_list.h"
#include "platform/sdl/font_atlas.h"

namespace platform {

// How an image fills its rectangle when its fill amount is below 1.
enum class ScreenFill { Horizontal, Vertical, Radial };

// One screen-space image: a rectangle in pixels (origin top left), tinted.
struct ScreenImage {
    glm::vec2 position{0.0f};  // top left
    glm::vec2 size{0.0f};
    float rotationDegrees = 0.0f;  // about the rectangle's centre, clockwise on screen
    std::shared_ptr<const engine::Sprite> sprite;  // none: a plain tinted rectangle
    glm::vec4 color{1.0f};
    ScreenFill fillMethod = ScreenFill::Horizontal;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;  // right, top, or anticlockwise
};

struct ScreenText {
    glm::vec2 position{0.0f};  // top left of the box the text is placed in
    glm::vec2 size{0.0f};
    std::string text;
    float fontSize = 32.0f;  // pixels per line
    glm::vec4 color{1.0f};
    engine::TextAlignment alignment = engine::TextAlignment::Center;
    // Vertical place in the box: 0 top, 0.5 middle, 1 bottom.
    float verticalAlignment = 0.5f;
};

// Draws render lists and screen items with OpenGL 3.3 core into an offscreen
// frame, shows it in the window and reads it back for screenshots. Needs a
// current context for its whole life.
class GlRenderer {
public:
    // Nothing, with the reason in `error`, when shaders or the font fail.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `pixels`: the drawable's size; `screen`: the size screen items are given in.
    void BeginFrame(glm::ivec2 pixels, glm::vec2 screen, const glm::vec4& clearColor);
    void DrawWorld(const engine::RenderList& list);
    void DrawImage(const ScreenImage& image);
    void DrawText(const ScreenText& text);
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

    void DrawMesh(const engine::RenderItem& item, const glm::mat4& viewProjection,
                  const glm::vec3& lightDirection);
    void AddWorldQuad(const engine::RenderItem& item, const glm::mat4& view);
    void AddWorldText(const engine::RenderItem& item);
    // Batched quads: flushed whenever the texture or its kind changes.
    void Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
              unsigned int texture, bool coverage);
    void FlushQuads();

    std::unique_ptr<FontAtlas> _font;
    unsigned int _meshProgram = 0, _quadProgram = 0;
    unsigned int _quadVao = 0, _quadVbo = 0;
    unsigned int _whiteTexture = 0, _fontTexture = 0;
    unsigned int _frameBuffer = 0, _colorTarget = 0, _depthTarget = 0;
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
