#include "engine/render/enclosed_triangles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include <glm/gtc/constants.hpp>

#include "engine/physics/geometry.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// How far inside, in the unit space of the enclosing part, a corner must be:
// a corner on a shared face is not hidden, only tied in depth.
constexpr float kMargin = 1e-3f;

// The radius of the largest ball about the centre inside a faceted unit sphere
// (radius 0.5) of this detail: the nearest of its faces' planes.
float SphereInnerRadius(MeshDetail detail) {
    static std::mutex mutex;
    static std::map<std::pair<int, int>, float> known;
    const std::lock_guard lock(mutex);
    const auto [it, added] = known.try_emplace({detail.segments, detail.rings}, 0.5f);
    if (!added) return it->second;
    std::vector<MeshVertex> ball;
    AppendPartTriangles({.shape = PrimitiveShape::Sphere}, detail, ball);
    for (std::size_t v = 0; v + 2 < ball.size(); v += 3) {
        const glm::vec3& a = ball[v].position;
        const glm::vec3 normal = glm::cross(ball[v + 1].position - a, ball[v + 2].position - a);
        const float length = glm::length(normal);
        if (length > 0.0f) it->second = std::min(it->second, std::abs(glm::dot(normal / length, a)));
    }
    return it->second;
}

// A part's solid as the renderer draws it, tested in the part's unit space.
class Solid {
public:
    Solid(const MeshPart& part, MeshDetail detail)
        : _shape(part.shape), _offset(part.offset), _size(part.size),
          _unturn(glm::transpose(glm::mat3_cast(QuatFromEuler(part.rotation)))) {
        // A polygon of n sides holds the circle of cos(pi / n) times its radius.
        const float across = std::cos(glm::pi<float>() / static_cast<float>(std::max(detail.segments, 3)));
        _innerRadius = _shape == PrimitiveShape::Sphere ? SphereInnerRadius(detail) : 0.5f * across;
    }

    bool HoldsClearly(const glm::vec3& position) const {
        const glm::vec3 u = (_unturn * (position - _offset)) / _size;
        const float inner = 0.5f - kMargin;
        switch (_shape) {
            case PrimitiveShape::Box:
                return std::abs(u.x) < inner && std::abs(u.y) < inner && std::abs(u.z) < inner;
            case PrimitiveShape::Cylinder:
                return std::abs(u.y) < inner && std::hypot(u.x, u.z) < _innerRadius - kMargin;
            case PrimitiveShape::Cone:
                // The radius shrinks from the base at -0.5 to the apex at 0.5.
                return u.y > -inner && std::hypot(u.x, u.z) < _innerRadius * (0.5f - u.y) - kMargin;
            case PrimitiveShape::Sphere:
                return glm::length(u) < _innerRadius - kMargin;
        }
        return false;
    }

private:
    PrimitiveShape _shape;
    glm::vec3 _offset;
    glm::vec3 _size;
    glm::mat3 _unturn;
    float _innerRadius;
};

}  // namespace

void DropEnclosedTriangles(const std::vector<MeshPart>& parts, const std::vector<MeshDetail>& details,
                           const std::vector<std::size_t>& firstVertex, std::vector<MeshVertex>& vertices) {
    const std::size_t count = parts.size();
    if (count < 2) return;
    const auto end = [&](std::size_t part) { return part + 1 < count ? firstVertex[part + 1] : vertices.size(); };
    std::vector<Solid> solids;
    std::vector<Bounds> boxes;
    solids.reserve(count);
    boxes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        solids.emplace_back(parts[i], details[i]);
        Bounds box{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
        for (std::size_t v = firstVertex[i]; v < end(i); ++v) {
            box.min = glm::min(box.min, vertices[v].position);
            box.max = glm::max(box.max, vertices[v].position);
        }
        boxes.push_back(box);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::size_t> around;
        for (std::size_t j = 0; j < count; ++j) {
            if (j != i && boxes[i].Intersects(boxes[j])) around.push_back(j);
        }
        for (std::size_t v = firstVertex[i]; v + 3 <= end(i); v += 3) {
            const bool hidden = std::any_of(around.begin(), around.end(), [&](std::size_t j) {
                return solids[j].HoldsClearly(vertices[v].position) && solids[j].HoldsClearly(vertices[v + 1].position) &&
                       solids[j].HoldsClearly(vertices[v + 2].position);
            });
            if (hidden) continue;
            std::copy(vertices.begin() + static_cast<std::ptrdiff_t>(v), vertices.begin() + static_cast<std::ptrdiff_t>(v + 3),
                      vertices.begin() + static_cast<std::ptrdiff_t>(kept));
            kept += 3;
        }
    }
    vertices.resize(kept);
}

}  // namespace engine
