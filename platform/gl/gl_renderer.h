#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_list.h"
#include "engine/ui/ui_draw_list.h"
#include "platform/gl/font_atlas.h"
#include "platform/gl/frame_targets.h"
#include "platform/gl/gl_worker.h"
#include "platform/gl/mesh_pass.h"
#include "platform/gl/quad_batch.h"
#include "platform/gl/split_pass.h"
#include "platform/gl/texture_cache.h"
#include "platform/gl/ui_pass.h"
#include "platform/gl/world_quads.h"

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
// for its whole life. Each frame goes begin, world, UI, end; each concern is
// a part of its own: the frame targets, the caches, the mesh pass, the quad
// batch, the world's quads, the UI pass, and the split of the world between
// two threads, which only the software renderer with a worker has.
class GlRenderer {
public:
    static constexpr int kAntialiasingSamples = 4;
    using Target = FrameTarget;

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
    void ShowCapture(glm::ivec2 windowPixels, glm::ivec2 origin) { _targets.ShowCapture(windowPixels, origin); }
    // The last frame drawn to Target::Capture, RGBA rows top first.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
        return _targets.ReadCapture(rgba, width, height);
    }

    const FontAtlas& Font() const { return *_font; }
    const std::string& RendererName() const { return _rendererName; }
    bool Software() const { return _software; }
    // Samples per pixel of the frame as drawn; 0 without anti-aliasing.
    int Samples() const { return _targets.Samples(); }
    // Hidden faces are skipped unless switched off (to compare against).
    void SetCulling(bool cull) { _meshes.SetCulling(cull); }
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
    GlRenderer(std::unique_ptr<FontAtlas> font, std::string rendererName, bool software, int samples);
    // Names the driver build, for the program cache.
    std::string DriverKey() const;
    bool Init(const std::filesystem::path& programCache, std::string& error);
    // Clears the frame when nothing has been drawn on it yet.
    void ClearPending();

    std::unique_ptr<FontAtlas> _font;
    std::filesystem::path _programCache;
    std::string _rendererName;
    bool _software = false;
    bool _uiOcclusion = true;
    bool _splitting = true;
    int _lastSplit = 0;
    glm::vec4 _clearColor{0.0f};
    bool _clearPending = false;  // nothing is drawn on the frame yet: it is still to be cleared
    std::int64_t _frame = 0;

    FrameTargets _targets;
    TextureCache _textures;
    MeshPass _meshes;
    QuadBatch _quads;
    WorldQuads _worldQuads;
    UiPass _ui;
    // Made when a worker is attached; destroyed first, while the caches whose
    // objects its context names still hold them.
    std::unique_ptr<SplitPass> _split;
};

}  // namespace platform
