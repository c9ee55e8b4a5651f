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

// A mesh asset: procedural primitives, turned into triangles once at load so
// that the renderer only uploads them.
class Mesh {
public:
    Mesh(std::string name, std::vector<MeshPart> parts);

    const std::string& Name() const { return _name; }
    const std::vector<MeshPart>& Parts() const { return _parts; }
    // Three vertices per triangle, counter-clockwise seen from outside.
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    glm::vec3 BoundsMin() const { return _boundsMin; }
    glm::vec3 BoundsMax() const { return _boundsMax; }

private:
    std::string _name;
    std::vector<MeshPart> _parts;
    std::vector<MeshVertex> _vertices;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
};

// {"parts": [{"shape": "box"|"cylinder"|"cone"|"sphere", "size": [x,y,z],
//   "offset": [x,y,z], "rotation": [x,y,z], "color": ...}, ...]}
// Nothing, with the reason in `error`, for a malformed description.
std::shared_ptr<Mesh> ParseMesh(const nlohmann::json& description, std::string name,
                                      std::string& error);

// The triangles of one part, appended to `out`.
void AppendPartTriangles(const MeshPart& part, std::vector<MeshVertex>& out);

}  // namespace engine
