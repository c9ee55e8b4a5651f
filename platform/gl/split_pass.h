#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_list.h"
#include "platform/gl/frame_targets.h"
#include "platform/gl/gl_worker.h"
#include "platform/gl/mesh_pass.h"
#include "platform/gl/row_split.h"
#include "platform/gl/texture_cache.h"

namespace platform {

// The software renderer's opaque world on two threads: a worker with a
// second context draws the meshes of the upper rows while the frame's own
// thread draws those of the rest. A renderer without one draws on one thread.
class SplitPass {
public:
    // Builds the worker's programs (through the cache at `programCache`,
    // none for none, under `driverKey`) and has both threads meet the
    // drawing state they will need. Nothing, with the reason in `error`,
    // when its context cannot build them.
    static std::unique_ptr<SplitPass> Create(std::unique_ptr<GlWorker> worker, MeshPass& meshes,
                                             TextureCache& textures, const FrameTargets& targets,
                                             const std::filesystem::path& programCache, const std::string& driverKey,
                                             std::string& error);
    ~SplitPass();
    SplitPass(const SplitPass&) = delete;
    SplitPass& operator=(const SplitPass&) = delete;

    // Before the frame is drawn: until the worker's warm-up has ended.
    void Settle();
    // Whether the worker can draw into `target`: a context current on a
    // surface of its own draws only into frame buffers.
    bool Reaches(FrameTarget target) const { return target == FrameTarget::Capture || _worker->DrawsToWindow(); }
    // Resolves the world's opaque meshes (the mesh pass looking through its
    // view) and picks the row above which the worker is to draw them; 0 when
    // none is worth it. Only for a frame the worker reaches.
    int Part(const engine::RenderList& list);
    // The resolved meshes parted at that row, each thread clearing its own
    // rows to `clearColor` first.
    void Draw(const glm::vec3& lightDirection, const glm::vec4& clearColor);
    // The resolved meshes, all on this thread.
    void DrawAll();
    // Vertex buffers deleted, whose vertex arrays the worker is to drop.
    void Forget(const std::vector<unsigned int>& buffers);

private:
    // The resolved meshes of some rows: those above the split on the worker,
    // with its programs and vertex arrays; those below it, or all, here.
    enum class Rows { All, Below, Above };

    SplitPass(std::unique_ptr<GlWorker> worker, MeshPass& meshes, TextureCache& textures,
              const FrameTargets& targets)
        : _worker(std::move(worker)), _meshes(meshes), _textures(textures), _targets(targets) {}
    void DrawResolved(Rows which);
    // The worker's part, on its thread.
    void DrawSideRows(const glm::vec3& lightDirection, const glm::vec4& clearColor);
    // Draws nothing with the split's state into a corner tile of the window
    // (`tile` rows of tiles up), so that the driver compiles what it needs.
    void WarmUp(int tile, const MeshPrograms& programs) const;
    // The worker's vertex array for `gpu`, made on first use.
    unsigned int SideVertexArray(const GpuMesh& gpu);

    std::unique_ptr<GlWorker> _worker;
    MeshPass& _meshes;
    TextureCache& _textures;
    const FrameTargets& _targets;
    // What only the worker's context may touch: vertex arrays and frame
    // buffers are not shared between contexts, and uniforms are a program's
    // own, so it has programs of its own too.
    MeshPrograms _programs;
    std::unordered_map<unsigned int, unsigned int> _vertexArrays;  // by the mesh's vertex buffer
    std::vector<unsigned int> _deadBuffers;  // vertex buffers deleted since its last job
    unsigned int _frameBuffer = 0;
    int _attached = -1;  // the generation of the capture buffers its frame buffer holds
    bool _warming = false;  // the worker's warm-up may still run
    int _row = 0;
    // The frame's opaque meshes as both threads draw them, kept from frame to frame.
    struct SplitMesh {
        const engine::RenderItem* item;
        const GpuMesh* gpu;
        unsigned int texture;
    };
    std::vector<SplitMesh> _splitMeshes;
    std::vector<RowSpan> _splitRows;
};

}  // namespace platform
