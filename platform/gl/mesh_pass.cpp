/*
 * Uploads meshes on first use and draws them with one of two programs, with or without a texture.
 * Look stores the frame's view and sets the light before anything is drawn; Draw then fetches the
 * mesh through For, sets the uniforms of the item and issues the index ranges that may face the
 * eye. The free functions and the const Draw take programs and a vertex array from outside, so
 * another context can draw the same buffers. Evict deletes meshes that have gone unused.
 */
#include "platform/gl/mesh_pass.h"

#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/shader_sources.h"
#include "platform/gl/mesh_indexing.h"

namespace platform {
namespace {

// Draws `count` indices of the bound mesh from index `first`.
void DrawIndices(std::uint32_t first, std::uint32_t count) {
    if (count == 0) return;
    // With an element buffer bound, the pointer argument is a byte offset into it: index 6 starts
    // at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
}

}  // namespace

// On failure, programs built before the failing one stay in `built`, and its owner deletes them;
// glDeleteProgram ignores a 0.
bool BuildMeshPrograms(ProgramCache& programs, MeshPrograms& built, std::string& error) {
    for (const bool textured : {false, true}) {
        MeshProgram& program = built[textured ? 1 : 0];
        program.program = programs.Build(kMeshVertex, ShaderSource(kMeshFragment, textured ? "TEXTURED" : ""), error);
        if (program.program == 0) return false;
        auto mesh = [&](const char* name) { return glGetUniformLocation(program.program, name); };
        // The values follow the field order of `uniforms`. All are ints, so a swapped pair would
        // still compile.
        program.uniforms = {mesh("uModelViewProjection"), mesh("uNormalMatrix"), mesh("uTint"), mesh("uTiling"),
                            mesh("uBoundsMin"), mesh("uBoundsSize"), mesh("uLightDirection"), mesh("uTexture")};
    }
    return true;
}

void DeleteMeshPrograms(const MeshPrograms& programs) {
    for (const MeshProgram& mesh : programs) glDeleteProgram(mesh.program);
}

// Leaves the last program current, so each draw has to select its own again.
void SetFrameUniforms(const MeshPrograms& programs, const glm::vec3& lightDirection) {
    for (const MeshProgram& mesh : programs) {
        glUseProgram(mesh.program);
        glUniform3fv(mesh.uniforms.lightDirection, 1, glm::value_ptr(lightDirection));
        glUniform1i(mesh.uniforms.texture, 0);
    }
}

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

MeshPass::~MeshPass() {
    for (auto& [key, mesh] : _meshes) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    DeleteMeshPrograms(_programs);
}

bool MeshPass::Init(ProgramCache& programs, std::string& error) { return BuildMeshPrograms(programs, _programs, error); }

void MeshPass::Look(const engine::RenderList& list) {
    _view = list.view;
    _viewProjection = list.projection * list.view;
    // This element carries view depth into clip w: nonzero in a perspective projection, 0 in an
    // orthographic one, where no single eye point exists to test faces against.
    const bool perspective = list.projection[2][3] != 0.0f;
    _eye = perspective ? std::optional<glm::vec3>(list.cameraPosition) : std::nullopt;
    SetFrameUniforms(_programs, list.lightDirection);
}

const GpuMesh& MeshPass::For(const std::shared_ptr<const engine::Mesh>& mesh) {
    // Keyed by address. References to the map's values survive later insertions, so the one
    // returned holds until its entry is erased.
    auto [it, added] = _meshes.try_emplace(mesh.get());
    GpuMesh& gpu = it->second;
    gpu.lastUsed = _frame;
    if (!added) return gpu;
    gpu.keep = mesh;
    // Corners shared between triangles are sent once and shaded once: the
    // software renderer shades vertices on the calling thread, one by one.
    IndexedMesh indexed = Indexed(mesh->Triangles());
    // Has to precede the index upload: the ranges kept here are later drawn from that buffer.
    gpu.facing = GroupByFacing(indexed);
    gpu.count = static_cast<int>(indexed.indices.size());
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ebo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexed.vertices.size() * sizeof(engine::MeshVertex)),
                 indexed.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding is recorded in the bound vertex array, so this must happen while
    // `gpu.vao` is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexed.indices.size() * sizeof(std::uint32_t)),
                 indexed.indices.data(), GL_STATIC_DRAW);
    BindMeshAttributes();
    glBindVertexArray(0);
    return gpu;
}

std::vector<unsigned int> MeshPass::Evict() {
    std::vector<unsigned int> dropped;
    std::erase_if(_meshes, [&](auto& entry) {
        const GpuMesh& gpu = entry.second;
        // `keep` itself counts as one owner; a higher count means the mesh is still held elsewhere
        // and may be drawn again.
        if (_frame - gpu.lastUsed < kEvictAfterFrames || gpu.keep.use_count() > 1) return false;
        dropped.push_back(gpu.vbo);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
        glDeleteVertexArrays(1, &gpu.vao);
        return true;
    });
    return dropped;
}

void MeshPass::DrawOpaque(const engine::RenderList& list, bool handOver) {
    // With 40 meshes the flush follows the 20th, at i = 19. A 0 never equals i + 1, so it means no
    // flush.
    const std::size_t handOverAt = handOver ? list.opaque.size() / 2 : 0;
    for (std::size_t i = 0; i < list.opaque.size(); ++i) {
        if (list.opaque[i].mesh) Draw(list.opaque[i]);
        if (i + 1 == handOverAt) glFlush();
    }
}

void MeshPass::Draw(const engine::RenderItem& item) {
    const GpuMesh& gpu = For(item.mesh);
    Draw(item, gpu, _textures.For(item.texture), _programs, gpu.vao);
}

void MeshPass::Draw(const engine::RenderItem& item, const GpuMesh& gpu, unsigned int texture,
                    const MeshPrograms& programs, unsigned int vao) const {
    // One product a draw instead of one a vertex: the software renderer runs the vertex stage serially.
    const glm::mat4 modelViewProjection = _viewProjection * item.model;
    // A negative determinant marks a mirroring transform, and two mirrorings cancel out: a
    // mirroring view with a plain model gives GL_CW, with a mirrored model GL_CCW.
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
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(uniforms.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(uniforms.tint, 1, glm::value_ptr(item.color));
    glUniform1f(uniforms.tiling, item.textureTiling);
    const glm::vec3 boundsMin = item.mesh->MappingMin();
    const glm::vec3 boundsSize = item.mesh->MappingMax() - boundsMin;
    glUniform3fv(uniforms.boundsMin, 1, glm::value_ptr(boundsMin));
    glUniform3fv(uniforms.boundsSize, 1, glm::value_ptr(boundsSize));
    // Unit 0 is the one SetFrameUniforms gave the sampler.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao);
    // Without culling or without an eye no group can be ruled out, so the whole mesh goes in one
    // call.
    if (!_cull || !_eye) {
        glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
        return;
    }
    // Groups of faces all turned away are left out; the rest go in as few
    // runs of neighbouring groups as they make.
    const glm::vec3 eye(glm::inverse(item.model) * glm::vec4(*_eye, 1.0f));
    // `first` and `count` hold the run being gathered. With ranges of 6, 3 and 6 indices from 0, 6
    // and 9, and the middle one turned away, indices 0 to 5 and 9 to 14 are drawn in two calls.
    // Merging relies on neighbouring groups lying back to back in the index buffer.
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
    // Draws the run still open after the last group; a count of 0 draws nothing.
    DrawIndices(first, count);
}

}  // namespace platform
