#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_list.h"
#include "engine/ui/ui_draw_list.h"
#include "platform/gl/font_atlas.h"
#include "platform/gl/facing_groups.h"
#include "platform/gl/gl_worker.h"
#include "platform/gl/program_cache.h"
#include "platform/gl/row_split.h"
#include "platform/gl/ui_quads.h"

namespace platform {

// Whether a GL_RENDERER string names one of Mesa's software rasterisers,
// where every pixel costs CPU time.
bool IsSoftwareRenderer(std::string_view renderer);

// Whether edges are smoothed by multisampling: `forced` when set, else only
// on hardware, where it is cheap.
bool AntialiasingFor(std::optional<bool> forced, bool softwareRenderer);

// Draws render lists and screen items with OpenGL 3.3 core straight into the
// window (through a multisampled frame when anti-aliased), or into an
// offscreen frame that is read back for screenshots. Needs a current context
// for its whole life.
class GlRenderer {
public:
    static constexpr int kAntialiasingSamples = 4;

    // Nothing, with the reason in `error`, when shaders or the font fail.
    // `antialiasing`: on or off, or by the renderer when unset. `fontCache`:
    // where the baked font is kept between starts; none, baked every time.
    // `programCache`: where the linked programs are kept; none, built every time.
    static std::unique_ptr<GlRenderer> Create(std::optional<bool> antialiasing, std::string& error,
                                              const std::filesystem::path& fontCache = {},
                                              const std::filesystem::path& programCache = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    enum class Target { Window, Capture };

    // `pixels`: the drawable's size; `screen`: the size screen items are given in.
    void BeginFrame(glm::ivec2 pixels, glm::vec2 screen, const glm::vec4& clearColor, Target target = Target::Window);
    void DrawWorld(const engine::RenderList& list);
    // Lets what is drawn next lie over everything drawn so far.
    void ClearDepth();
    // Over what is drawn so far, in the list's order.
    void DrawUi(const std::vector<engine::UiDrawItem>& items);
    // Resolves a multisampled frame into its target.
    void EndFrame();

    // Shows the last frame drawn to Target::Capture on the window, its
    // lower left corner at `origin` (pixels from the lower left), on black
    // elsewhere: the letterboxed game.
    void ShowCapture(glm::ivec2 windowPixels, glm::ivec2 origin);
    // The last frame drawn to Target::Capture, RGBA rows top first.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    const FontAtlas& Font() const { return *_font; }
    const std::string& RendererName() const { return _rendererName; }
    bool Software() const { return _software; }
    // Samples per pixel of the frame as drawn; 0 without anti-aliasing.
    int Samples() const { return _samples; }
    // Hidden faces are skipped unless switched off (to compare against).
    void SetCulling(bool cull) { _cull = cull; }
    // UI under opaque UI is left undrawn unless switched off (to compare against).
    void SetUiOcclusion(bool occlude) { _uiOcclusion = occlude; }
    // On the software renderer, lets `worker` draw the upper part of each
    // big world while this thread draws the rest. False, with the reason in
    // `error`, where it would not help or its context cannot draw.
    bool AttachWorker(std::unique_ptr<GlWorker> worker, std::string& error);
    // The worker takes its share unless switched off (to compare against).
    void SetSplitting(bool split) { _splitting = split; }
    // The row above which the worker drew the last world; 0 when it drew none.
    int LastSplitRow() const { return _lastSplit; }

private:
    // What an outline quad reads round each of its pixels: the glyph's atlas
    // rectangle (corners), and its copies' offset and radius in atlas units.
    struct Taps {
        glm::vec4 bounds{0.0f};
        glm::vec4 reach{0.0f};
    };
    struct QuadVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        Taps taps;
    };
    struct GpuMesh {
        std::shared_ptr<const engine::Mesh> keep;  // keeps the key's address from being reused
        unsigned int vao = 0, vbo = 0, ebo = 0;
        int count = 0;  // of indices
        FacingGroups facing;
        std::int64_t lastUsed = 0;
    };
    struct GpuTexture {
        std::shared_ptr<const engine::Sprite> keep;
        unsigned int texture = 0;
        std::int64_t lastUsed = 0;
        std::unique_ptr<OpaqueTexels> opaque;  // made when the sprite first casts a shadow
    };

    struct MeshProgram {
        unsigned int program = 0;
        struct {
            int modelViewProjection, normalMatrix, tint, tiling, boundsMin, boundsSize, lightDirection, texture;
        } uniforms{};
    };

    GlRenderer() = default;
    // Names the driver build, for the program cache.
    std::string DriverKey() const;
    static bool BuildMeshPrograms(ProgramCache& programs, MeshProgram (&built)[2], std::string& error);
    bool Init(std::unique_ptr<FontAtlas> font, const std::filesystem::path& programCache, std::string& error);
    unsigned int MakeTexture(int width, int height, bool coverage, const void* pixels, bool smooth) const;
    void ResizeCapture(glm::ivec2 pixels);
    void ResizeSampled(glm::ivec2 pixels);
    const GpuMesh& MeshFor(const std::shared_ptr<const engine::Mesh>& mesh);
    unsigned int TextureFor(const std::shared_ptr<const engine::Sprite>& sprite);
    void Evict();

    void DrawMesh(const engine::RenderItem& item);
    void DrawMesh(const engine::RenderItem& item, const GpuMesh& gpu, unsigned int texture,
                  const MeshProgram (&programs)[2], unsigned int vao);
    // Resolves the world's opaque meshes and picks the row above which the
    // worker is to draw them; 0 when none is worth it.
    int SplitOpaque(const engine::RenderList& list);
    // The resolved meshes, parted at _lastSplit: the worker's rows above it
    // while this thread draws those below, each thread clearing its own.
    void DrawSplit(const glm::vec3& lightDirection);
    // The resolved meshes of some rows: those above the split on the worker,
    // with its programs and vertex arrays; those below it, or all, here.
    enum class Rows { All, Below, Above };
    void DrawResolved(Rows which);
    // The worker's part, on its thread.
    void DrawSideRows(const glm::vec3& lightDirection);
    // Draws nothing with the split's state into a corner tile of the window
    // (`tile` rows of tiles up), so that the driver compiles what it needs.
    void WarmUp(int tile, const MeshProgram (&programs)[2]);
    // The worker's vertex array for `gpu`, made on first use.
    unsigned int SideVertexArray(const GpuMesh& gpu);
    // Draws `count` indices of the bound mesh from index `first`.
    void DrawIndices(std::uint32_t first, std::uint32_t count);
    void AddWorldQuad(const engine::RenderItem& item, const glm::mat4& view);
    void AddWorldText(const engine::RenderItem& item);
    const OpaqueTexels* OpaqueTexelsOf(const std::shared_ptr<const engine::Sprite>& sprite);
    // For each item, what the opaque images drawn after it cover of it, in its own pixels.
    std::vector<std::vector<UiQuad>> HiddenParts(const std::vector<engine::UiDrawItem>& items,
                                                 const std::vector<std::shared_ptr<const engine::Sprite>>& sprites);
    void AddUiImage(const engine::UiDrawItem& item, const std::shared_ptr<const engine::Sprite>& sprite,
                    const std::vector<UiQuad>& hidden);
    void AddUiText(const engine::UiDrawItem& item);
    // Batched quads: flushed whenever the texture or its kind changes.
    void Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
              unsigned int texture, bool coverage, const Taps* taps = nullptr);
    void FlushQuads();
    // Clears the frame when nothing has been drawn on it yet.
    void ClearPending();

    std::unique_ptr<FontAtlas> _font;
    std::filesystem::path _programCache;
    // Without a texture, then with one.
    MeshProgram _meshPrograms[2];
    struct QuadProgram {
        unsigned int program = 0;
        struct {
            int transform, texture;
        } uniforms{};
    };
    enum class QuadKind { Plain, Coverage, Outline, Textured };
    QuadProgram _quadPrograms[4];  // by QuadKind
    unsigned int _quadVao = 0, _quadVbo = 0;
    unsigned int _whiteTexture = 0, _fontTexture = 0;
    std::string _rendererName;
    bool _software = false;
    bool _cull = true;
    bool _uiOcclusion = true;
    int _samples = 0;
    Target _target = Target::Window;
    glm::ivec2 _frameSize{0};
    glm::vec4 _clearColor{0.0f};
    bool _clearPending = false;  // nothing is drawn on the frame yet: it is still to be cleared
    // Made on first use: the capture frame on the first screenshot, the
    // multisampled one on the first anti-aliased frame.
    unsigned int _captureBuffer = 0, _captureColor = 0, _captureDepth = 0;
    glm::ivec2 _captureSize{0};
    int _captureGeneration = 0;  // counts the capture buffers' sizings
    unsigned int _sampledBuffer = 0, _sampledColor = 0, _sampledDepth = 0;
    glm::ivec2 _sampledSize{0};
    glm::mat4 _view{1.0f};
    glm::mat4 _viewProjection{1.0f};
    // Where the world's eye is, when its view has one (a perspective view).
    std::optional<glm::vec3> _eye;

    std::vector<QuadVertex> _quads;
    // The quads of a frame share one store, each flush after the last, in
    // bytes: a store of its own for each flush costs the software renderer
    // an allocation and the page faults of touching it, dozens of times a frame.
    std::size_t _quadBufferSize = 0;
    std::size_t _quadBufferUsed = 0;  // none: the next flush starts a new store
    unsigned int _quadTexture = 0;
    QuadKind _quadKind = QuadKind::Plain;
    glm::mat4 _quadTransform{1.0f};

    // The worker and what only its context may touch: vertex arrays and
    // frame buffers are not shared between contexts, and uniforms are a
    // program's own, so it has programs of its own too.
    std::unique_ptr<GlWorker> _worker;
    struct Side {
        MeshProgram programs[2];
        std::unordered_map<unsigned int, unsigned int> vertexArrays;  // by the mesh's vertex buffer
        std::vector<unsigned int> deadBuffers;  // vertex buffers deleted since its last job
        unsigned int frameBuffer = 0;
        int attached = -1;  // the generation of the capture buffers its frame buffer holds
    } _side;
    bool _splitting = true;
    bool _warming = false;  // the worker's warm-up may still run
    int _lastSplit = 0;
    // The frame's opaque meshes as both threads draw them, kept from frame to frame.
    struct SplitMesh {
        const engine::RenderItem* item;
        const GpuMesh* gpu;
        unsigned int texture;
    };
    std::vector<SplitMesh> _splitMeshes;
    std::vector<RowSpan> _splitRows;

    std::unordered_map<const engine::Mesh*, GpuMesh> _meshes;
    std::unordered_map<const engine::Sprite*, GpuTexture> _textures;
    std::int64_t _frame = 0;
};

}  // namespace platform
