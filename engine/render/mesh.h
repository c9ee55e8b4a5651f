#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class PrimitiveShape { Box, Cylinder, Cone, Sphere };

// One primitive of a mesh, in the mesh's own space. `size` is the extent of
// its bounding box before `rotation` (Euler degrees) turns it about its centre,
// which then sits at `offset`.
struct MeshPart {
    PrimitiveShape shape = PrimitiveShape::Box;
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec4 color{1.0f};
};

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

// Segments round a circle and rings of a sphere from pole to pole.
struct MeshDetail {
    int segments;
    int rings;
    bool operator==(const MeshDetail&) const = default;
};

// A mesh asset: procedural primitives, turned into triangles when the renderer
// uploads them. Only the parts and their bounds are kept: the triangles of a
// whole scene would take several megabytes that nothing reads after upload.
class Mesh {
public:
    Mesh(std::string name, std::vector<MeshPart> parts);

    const std::string& Name() const { return _name; }
    const std::vector<MeshPart>& Parts() const { return _parts; }
    // Three vertices per triangle, counter-clockwise seen from outside, built
    // anew at each call, leaving out those hidden inside another part; none
    // for a mesh cut into pieces, which are drawn instead.
    std::vector<MeshVertex> Triangles() const;
    // How many vertices the parts' whole triangles have, without building
    // them: what Triangles() gives where no part hides another's.
    std::size_t VertexCount() const;
    glm::vec3 BoundsMin() const { return _boundsMin; }
    glm::vec3 BoundsMax() const { return _boundsMax; }
    // The box a texture without tiling is stretched over: the whole mesh's,
    // also for its simpler copies and its pieces, so that they map alike.
    glm::vec3 MappingMin() const { return _mappingMin; }
    glm::vec3 MappingMax() const { return _mappingMax; }

    // The copy whose round parts have only the segments their outlines need
    // at `pixelsPerUnit` screen pixels a mesh unit, made on first use; null
    // where each needs its full detail, or the mesh has no round part (boxes
    // are exact) or is cut into pieces.
    std::shared_ptr<const Mesh> Simpler(float pixelsPerUnit) const;
    // Scenery of many parts spread wide, cut into nearby groups of parts that
    // together are the whole mesh; empty for an ordinary mesh.
    const std::vector<std::shared_ptr<const Mesh>>& Pieces() const { return _pieces; }
    // This mesh and `others` as one, with simpler copies of its own, for
    // things drawn together in one place with one material; made once for
    // each list of others; null where one is cut into pieces.
    std::shared_ptr<const Mesh> CombinedWith(const std::vector<std::shared_ptr<const Mesh>>& others) const;

private:
    // The parts alone, for a piece or a simpler copy that is built next.
    struct PiecePart {};
    Mesh(std::string name, std::vector<MeshPart> parts, PiecePart);
    // Each part at its own detail, and the bounds of their triangles.
    void Build(std::vector<MeshDetail> details);
    // The texture mapping box, and the details of the simpler copies when
    // there are round parts.
    void Finish(glm::vec3 mappingMin, glm::vec3 mappingMax);

    std::string _name;
    std::vector<MeshPart> _parts;
    // Each part's detail; none for a mesh cut into pieces.
    std::vector<MeshDetail> _details;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    glm::vec3 _mappingMin{0.0f};
    glm::vec3 _mappingMax{0.0f};
    // Simpler copies by scale: each for scales up to its bound, by rising
    // scale, with the detail of every part at that bound.
    struct Level {
        float upTo;
        std::vector<MeshDetail> details;
        std::shared_ptr<const Mesh> mesh;
    };
    mutable std::vector<Level> _levels;
    // Guards the simpler copies and the combinations, both made on first use.
    mutable std::mutex _madeMutex;
    // Combinations made so far; each holds its others, so that their
    // addresses stay theirs.
    struct Combination {
        std::vector<std::shared_ptr<const Mesh>> others;
        std::shared_ptr<const Mesh> mesh;
    };
    mutable std::vector<Combination> _combinations;
    std::vector<std::shared_ptr<const Mesh>> _pieces;
};

// {"parts": [{"shape": "box"|"cylinder"|"cone"|"sphere", "size": [x,y,z],
//   "offset": [x,y,z], "rotation": [x,y,z], "color": ...}, ...]}
// Nothing, with the reason in `error`, for a malformed description.
std::shared_ptr<Mesh> ParseMesh(const nlohmann::json& description, std::string name,
                                      std::string& error);

// The triangles of one part, at full detail or at `detail`, appended to `out`.
void AppendPartTriangles(const MeshPart& part, std::vector<MeshVertex>& out);
void AppendPartTriangles(const MeshPart& part, MeshDetail detail, std::vector<MeshVertex>& out);

}  // namespace engine
