#include "platform/gl/gl_renderer.h"

#include <algorithm>
#include <utility>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "platform/gl/program_cache.h"

namespace platform {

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
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rendererName = name != nullptr ? name : "";
    const bool software = IsSoftwareRenderer(rendererName);
    int samples = 0;
    if (AntialiasingFor(antialiasing, software)) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        samples = std::min(kAntialiasingSamples, static_cast<int>(most));
        if (samples < 2) samples = 0;
    }
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(font), rendererName, software, samples));
    if (!renderer->Init(programCache, error)) return nullptr;
    return renderer;
}

GlRenderer::GlRenderer(std::unique_ptr<FontAtlas> font, std::string rendererName, bool software, int samples)
    : _font(std::move(font)),
      _rendererName(std::move(rendererName)),
      _software(software),
      _targets(samples),
      _textures(software),
      _meshes(_textures),
      _quads(_textures),
      _worldQuads(_textures, _quads, *_font),
      _ui(_textures, _quads, *_font) {}

GlRenderer::~GlRenderer() = default;

std::string GlRenderer::DriverKey() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return _rendererName + "|" + (version != nullptr ? version : "");
}

bool GlRenderer::Init(const std::filesystem::path& programCache, std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        return false;
    }
    _programCache = programCache;
    ProgramCache programs(programCache, DriverKey());
    if (!_meshes.Init(programs, error) || !_quads.Init(programs, error)) return false;
    if (const std::string failure = programs.Save(); !failure.empty()) {
        engine::Log::Warning(fmt::format("Program cache {} not written: {}", programCache.string(), failure));
    }
    _textures.Init(*_font);
    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL failed while setting up the renderer";
        return false;
    }
    return true;
}

bool GlRenderer::AttachWorker(std::unique_ptr<GlWorker> worker, std::string& error) {
    // Elsewhere one thread sets up faster than the frame is drawn.
    if (!_software || _targets.Samples() > 1) {
        error = _software ? "anti-aliased frames are drawn on one thread" : "hardware draws on one thread";
        return false;
    }
    _split = SplitPass::Create(std::move(worker), _meshes, _textures, _targets, _programCache, DriverKey(), error);
    return _split != nullptr;
}

void GlRenderer::BeginFrame(glm::ivec2 pixels, glm::vec2 screen, const glm::vec4& clearColor, Target target) {
    if (_split) _split->Settle();
    ++_frame;
    _textures.SetFrame(_frame);
    _meshes.SetFrame(_frame);
    _clearColor = clearColor;
    _targets.Begin(pixels, target);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClearDepth(1.0);
    // Cleared by the first drawing: a world drawn by two threads is cleared
    // by each in its own rows.
    _clearPending = true;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _quads.BeginFrame(screen);
}

void GlRenderer::ClearPending() {
    if (!_clearPending) return;
    _clearPending = false;
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::ClearDepth() {
    ClearPending();
    _quads.Flush();
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawWorld(const engine::RenderList& list) {
    _meshes.Look(list);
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
    const bool parting = big && _split && _splitting && _clearPending && _split->Reaches(_targets.Target());
    _lastSplit = parting ? _split->Part(list) : 0;
    if (_lastSplit != 0) {
        _clearPending = false;
        _split->Draw(list.lightDirection, _clearColor);
    } else if (parting) {
        ClearPending();
        _split->DrawAll();  // not worth parting: from the lists just made
    } else {
        ClearPending();
        _meshes.DrawOpaque(list, big);
    }
    glEnable(GL_BLEND);

    glDepthMask(GL_FALSE);
    const glm::mat4 screenTransform = _quads.Transform();
    _quads.SetTransform(_meshes.ViewProjection());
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
                _quads.Flush();
                if (item.mesh) _meshes.Draw(item);
                break;
            case engine::RenderKind::Sprite:
            case engine::RenderKind::Billboard: _worldQuads.AddQuad(item, list.view); break;
            case engine::RenderKind::Text: _worldQuads.AddText(item); break;
        }
    }
    _quads.Flush();
    if (anyOnTop) {
        glDisable(GL_DEPTH_TEST);
        for (const engine::RenderItem& item : list.transparent) {
            if (isOnTop(item)) _worldQuads.AddText(item);
        }
        _quads.Flush();
    }
    if (big) glFlush();
    _quads.SetTransform(screenTransform);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawUi(const std::vector<engine::UiDrawItem>& items) {
    ClearPending();
    glDisable(GL_DEPTH_TEST);
    // Mip levels would read texels beyond those the occlusion checks; and
    // hardware has the fill rate to spare.
    _ui.Draw(items, _software && _uiOcclusion);
}

void GlRenderer::EndFrame() {
    ClearPending();
    _quads.Flush();
    _targets.Resolve();
    if (_frame % kEvictAfterFrames == 0) {
        const std::vector<unsigned int> dropped = _meshes.Evict();
        if (_split) _split->Forget(dropped);
        _textures.Evict();
    }
}

}  // namespace platform
