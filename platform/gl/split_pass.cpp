#include "platform/gl/split_pass.h"

#include <algorithm>
#include <utility>

#include <epoxy/gl.h>

#include "platform/gl/program_cache.h"

namespace platform {
namespace {

// A world with less than this to set up, in triangles, is not worth two contexts.
constexpr long kSplitFromCost = 20000;
// The software renderer draws in tiles of this many pixels a side: a split
// between two tiles leaves none to both contexts.
constexpr int kTileRows = 64;
// What a draw costs to set up, in triangles.
constexpr int kDrawCost = 24;

}  // namespace

std::unique_ptr<SplitPass> SplitPass::Create(std::unique_ptr<GlWorker> worker, MeshPass& meshes,
                                             TextureCache& textures, const FrameTargets& targets,
                                             const std::filesystem::path& programCache, const std::string& driverKey,
                                             std::string& error) {
    std::unique_ptr<SplitPass> split(new SplitPass(std::move(worker), meshes, textures, targets));
    bool built = false;
    std::string failure;
    split->_worker->Start([&] {
        ProgramCache programs(programCache, driverKey);
        built = BuildMeshPrograms(programs, split->_programs, failure);
        if (built) glGenFramebuffers(1, &split->_frameBuffer);
    });
    split->_worker->Wait();
    if (!built) {
        error = failure;
        split->_worker.reset();
        return nullptr;
    }
    // The software renderer compiles code for each new drawing state the
    // first time it meets it: 30 ms in the first parted world's frame, for
    // the worker's programs and the clearing of rows alone. Met here instead,
    // on both threads at once, before any frame is drawn into the window;
    // the first frame waits for the worker's part.
    if (split->_worker->DrawsToWindow()) {
        SplitPass* self = split.get();
        split->_worker->Start([self] { self->WarmUp(1, self->_programs); });
        split->_warming = true;
        split->WarmUp(0, meshes.Programs());
    }
    return split;
}

SplitPass::~SplitPass() {
    if (!_worker) return;
    if (_warming) _worker->Wait();
    _worker->Start([&] {
        for (auto& [buffer, vertexArray] : _vertexArrays) glDeleteVertexArrays(1, &vertexArray);
        glDeleteFramebuffers(1, &_frameBuffer);
        DeleteMeshPrograms(_programs);
    });
    _worker->Wait();
    _worker.reset();
}

void SplitPass::Settle() {
    if (!_warming) return;
    _worker->Wait();
    _warming = false;
}

void SplitPass::Forget(const std::vector<unsigned int>& buffers) {
    _deadBuffers.insert(_deadBuffers.end(), buffers.begin(), buffers.end());
}

void SplitPass::WarmUp(int tile, const MeshPrograms& programs) const {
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
    glBindTexture(GL_TEXTURE_2D, _textures.White());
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

unsigned int SplitPass::SideVertexArray(const GpuMesh& gpu) {
    auto [it, added] = _vertexArrays.try_emplace(gpu.vbo, 0);
    if (!added) return it->second;
    glGenVertexArrays(1, &it->second);
    glBindVertexArray(it->second);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    BindMeshAttributes();
    return it->second;
}

int SplitPass::Part(const engine::RenderList& list) {
    // Each mesh's buffers and rows, resolved here: the worker touches
    // neither this context's caches nor anything it could upload.
    _splitMeshes.clear();
    _splitRows.clear();
    const int height = _targets.Size().y;
    for (const engine::RenderItem& item : list.opaque) {
        if (!item.mesh) continue;
        const GpuMesh& gpu = _meshes.For(item.mesh);
        RowSpan rows = RowsCovered(_meshes.ViewProjection() * item.model, item.mesh->BoundsMin(),
                                   item.mesh->BoundsMax(), height);
        rows.cost = gpu.count / 3 + kDrawCost;
        _splitMeshes.push_back({&item, &gpu, _textures.For(item.texture)});
        _splitRows.push_back(rows);
    }
    _row = SplitRow(_splitRows, height, kTileRows, kSplitFromCost);
    return _row;
}

void SplitPass::DrawAll() { DrawResolved(Rows::All); }

void SplitPass::DrawResolved(Rows which) {
    const int split = _row;
    const bool side = which == Rows::Above;
    auto mine = [&](const RowSpan& rows) {
        return which == Rows::All || (side ? rows.top > split : rows.bottom < split);
    };
    const auto count = static_cast<std::size_t>(std::count_if(_splitRows.begin(), _splitRows.end(), mine));
    const std::size_t handOverAt = count >= kHandOverFrom ? count / 2 : 0;
    const MeshPrograms& programs = side ? _programs : _meshes.Programs();
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < _splitMeshes.size(); ++i) {
        if (!mine(_splitRows[i])) continue;
        const SplitMesh& mesh = _splitMeshes[i];
        _meshes.Draw(*mesh.item, *mesh.gpu, mesh.texture, programs, side ? SideVertexArray(*mesh.gpu) : mesh.gpu->vao);
        if (++drawn == handOverAt) glFlush();
    }
}

void SplitPass::Draw(const glm::vec3& lightDirection, const glm::vec4& clearColor) {
    // What the worker reads was uploaded here: it starts once that is done.
    GLsync uploaded = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    _worker->Start([&] {
        glClientWaitSync(uploaded, 0, GL_TIMEOUT_IGNORED);
        DrawSideRows(lightDirection, clearColor);
    });
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, _targets.Size().x, _row);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawResolved(Rows::Below);
    glDisable(GL_SCISSOR_TEST);
    _worker->Wait();
    glDeleteSync(uploaded);
}

void SplitPass::DrawSideRows(const glm::vec3& lightDirection, const glm::vec4& clearColor) {
    for (const unsigned int buffer : _deadBuffers) {
        const auto dead = _vertexArrays.find(buffer);
        if (dead == _vertexArrays.end()) continue;
        glDeleteVertexArrays(1, &dead->second);
        _vertexArrays.erase(dead);
    }
    _deadBuffers.clear();
    // The window's buffers belong to the window, not to a context: both
    // contexts draw into the same ones, each in its own rows.
    if (_targets.Target() == FrameTarget::Capture) {
        glBindFramebuffer(GL_FRAMEBUFFER, _frameBuffer);
        if (_attached != _targets.CaptureGeneration()) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _targets.CaptureColor());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _targets.CaptureDepth());
            _attached = _targets.CaptureGeneration();
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const glm::ivec2 size = _targets.Size();
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, _row, size.x, size.y - _row);
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    SetFrameUniforms(_programs, lightDirection);
    DrawResolved(Rows::Above);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    // Drawn to the end before the frame's own context draws over it.
    glFinish();
}

}  // namespace platform
