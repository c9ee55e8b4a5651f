#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_list.h"
#include "platform/gl/facing_groups.h"
#include "platform/gl/program_cache.h"
#include "platform/gl/texture_cache.h"

namespace platform {

// A world with fewer opaque meshes than this is set up sooner than a second
// hand-over to the software renderer's raster threads pays back.
constexpr std::size_t kHandOverFrom = 32;

// A mesh program and where its uniforms are.
struct MeshProgram {
    unsigned int program = 0;
    struct {
        int modelViewProjection, normalMatrix, tint, tiling, boundsMin, boundsSize, lightDirection, texture;
    } uniforms{};
};

// A context's mesh programs: without a texture, then with one.
using MeshPrograms = MeshProgram[2];

bool BuildMeshPrograms(ProgramCache& programs, MeshPrograms& built, std::string& error);
void DeleteMeshPrograms(const MeshPrograms& programs);
// What every mesh of a frame shares; uniforms stay with their program.
void SetFrameUniforms(const MeshPrograms& programs, const glm::vec3& lightDirection);
// The mesh vertex layout, into the bound vertex array from the bound vertex buffer.
void BindMeshAttributes();

// A mesh as the GPU holds it.
struct GpuMesh {
    std::shared_ptr<const engine::Mesh> keep;  // keeps the key's address from being reused
    unsigned int vao = 0, vbo = 0, ebo = 0;
    int count = 0;  // of indices
    FacingGroups facing;
    std::int64_t lastUsed = 0;
};

// Meshes lit and shaded by one program pair, each uploaded once (indexed,
// its faces grouped by facing) and dropped when long unused.
class MeshPass {
public:
    explicit MeshPass(TextureCache& textures) : _textures(textures) {}
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    bool Init(ProgramCache& programs, std::string& error);
    // Counts uses from this frame on.
    void SetFrame(std::int64_t frame) { _frame = frame; }
    // Hidden faces are skipped unless switched off (to compare against).
    void SetCulling(bool cull) { _cull = cull; }

    // Takes the list's view for the meshes drawn next.
    void Look(const engine::RenderList& list);
    const glm::mat4& ViewProjection() const { return _viewProjection; }

    // The list's opaque meshes, in order; `handOver`: flushed halfway, so
    // that the software renderer's raster threads start on the first half.
    void DrawOpaque(const engine::RenderList& list, bool handOver);
    void Draw(const engine::RenderItem& item);
    // With `programs` and the vertex array `vao` of `gpu`: those of another context.
    void Draw(const engine::RenderItem& item, const GpuMesh& gpu, unsigned int texture, const MeshPrograms& programs,
              unsigned int vao) const;

    const GpuMesh& For(const std::shared_ptr<const engine::Mesh>& mesh);
    const MeshPrograms& Programs() const { return _programs; }
    // Drops what has gone unused for kEvictAfterFrames and nobody else holds;
    // the vertex buffers dropped, which other contexts' vertex arrays name.
    std::vector<unsigned int> Evict();

private:
    TextureCache& _textures;
    MeshPrograms _programs;
    std::unordered_map<const engine::Mesh*, GpuMesh> _meshes;
    std::int64_t _frame = 0;
    bool _cull = true;
    glm::mat4 _view{1.0f};
    glm::mat4 _viewProjection{1.0f};
    // Where the world's eye is, when its view has one (a perspective view).
    std::optional<glm::vec3> _eye;
};

}  // namespace platform
