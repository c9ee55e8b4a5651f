#pragma once

#include <memory>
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
};

// A mesh asset: procedural primitives, turned into triangles once at load so
// that the renderer only uploads them.
class Mesh {
public:
    Mesh(std::string name, std::vector<MeshPart> parts);

    const std::string& Name() const { return _name; }
    const std::vector<MeshPart>& Parts() const { return _parts; }
    // Three vertices per triangle, counter-clockwise seen from outside; none
    // for a mesh cut into pieces, which are drawn instead.
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    glm::vec3 BoundsMin() const { return _boundsMin; }
    glm::vec3 BoundsMax() const { return _boundsMax; }
    // The box a texture without tiling is stretched over: the whole mesh's,
    // also for its coarse copy and its pieces, so that they map alike.
    glm::vec3 MappingMin() const { return _mappingMin; }
    glm::vec3 MappingMax() const { return _mappingMax; }

    // The same parts with half the segments, for a mesh whose round parts
    // are small on screen; null when it has none (boxes are exact) or is cut
    // into pieces.
    const std::shared_ptr<const Mesh>& Coarse() const { return _coarse; }
    // Half the largest extent of a round part: what decides whether the
    // coarse copy shows.
    float RoundRadius() const { return _roundRadius; }
    // Scenery of many parts spread wide, cut into nearby groups of parts that
    // together are the whole mesh; empty for an ordinary mesh.
    const std::vector<std::shared_ptr<const Mesh>>& Pieces() const { return _pieces; }

private:
    // The parts alone, for a piece or a coarse copy that is built next.
    struct PiecePart {};
    Mesh(std::string name, std::vector<MeshPart> parts, PiecePart);
    // The triangles at this detail, and their bounds.
    void Build(MeshDetail detail);
    // The texture mapping box, and the coarse copy when there are round parts.
    void Finish(glm::vec3 mappingMin, glm::vec3 mappingMax);

    std::string _name;
    std::vector<MeshPart> _parts;
    std::vector<MeshVertex> _vertices;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    glm::vec3 _mappingMin{0.0f};
    glm::vec3 _mappingMax{0.0f};
    float _roundRadius = 0.0f;
    std::shared_ptr<const Mesh> _coarse;
    std::vector<std::shared_ptr<const Mesh>> _pieces;
};

// {"parts": [{"shape": "box"|"cylinder"|"cone"|"sphere", "size": [x,y,z],
//   "offset": [x,y,z], "rotation": [x,y,z], "color": ...}, ...]}
// Nothing, with the reason in `error`, for a malformed description.
std::shared_ptr<Mesh> ParseMesh(const nlohmann::json& description, std::string name,
                                      std::string& error);

// The triangles of one part, appended to `out`.
void AppendPartTriangles(const MeshPart& part, std::vector<MeshVertex>& out);

}  // namespace engine
