#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/asset_json.h"
#include "engine/render/enclosed_triangles.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

using Detail = MeshDetail;
constexpr Detail kFullDetail{24, 12};

// A round part gets the fewest of these segments (and half as many rings)
// whose chords stray from its true outline by at most kOutlineError pixels.
constexpr std::array<int, 8> kFewerSegments{4, 6, 8, 10, 12, 14, 16, 20};
constexpr float kOutlineError = 1.5f;
// Simpler copies are made for scales a factor of this apart, each with the
// detail its largest scale needs.
constexpr float kScaleStep = 1.18920712f;

Detail DetailFor(float pixelRadius) {
    for (const int segments : kFewerSegments) {
        if (pixelRadius * (1.0f - std::cos(glm::pi<float>() / static_cast<float>(segments))) <= kOutlineError) {
            return {segments, std::max(2, segments / 2)};
        }
    }
    return kFullDetail;
}

// Scenery of many parts spread wide is cut into pieces of about this many
// metres a side, so that the view and the level of detail take each alone.
constexpr int kPieceMinParts = 32;
constexpr float kPieceSide = 8.0f;

// Builds triangles in the unit space of a part (a primitive filling [-0.5, 0.5]^3),
// then places them with the part's size, rotation and offset. Without an
// output it only widens the bounds by every corner it would emit.
class PartBuilder {
public:
    struct Bounds {
        glm::vec3 low{std::numeric_limits<float>::max()};
        glm::vec3 high{std::numeric_limits<float>::lowest()};
    };

    PartBuilder(const MeshPart& part, Detail detail, std::vector<MeshVertex>* out, Bounds* bounds)
        : segments(detail.segments), rings(detail.rings), _out(out), _bounds(bounds), _color(part.color), _size(part.size),
          _offset(part.offset), _rotation(glm::mat3_cast(QuatFromEuler(part.rotation))) {}

    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& na,
                  const glm::vec3& nb, const glm::vec3& nc) {
        Emit(a, na);
        Emit(b, nb);
        Emit(c, nc);
    }
    void FlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        const glm::vec3 n = _out != nullptr ? glm::cross(b - a, c - a) : glm::vec3(0.0f);
        Triangle(a, b, c, n, n, n);
    }
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        FlatTriangle(a, b, c);
        FlatTriangle(a, c, d);
    }

    glm::vec3 Ring(int segment, float y, float radius) const {
        const float angle = glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
        return {std::cos(angle) * radius, y, std::sin(angle) * radius};
    }

    const int segments;
    const int rings;

private:
    void Emit(const glm::vec3& unitPosition, const glm::vec3& unitNormal) {
        const glm::vec3 position = _offset + _rotation * (unitPosition * _size);
        if (_out == nullptr) {
            _bounds->low = glm::min(_bounds->low, position);
            _bounds->high = glm::max(_bounds->high, position);
            return;
        }
        // Normals scale by the inverse of the size so that stretched parts stay lit right.
        const glm::vec3 scaledNormal = unitNormal / glm::max(_size, glm::vec3(1e-6f));
        const float length = glm::length(scaledNormal);
        const glm::vec3 normal = length > 0.0f ? scaledNormal / length : glm::vec3(0, 1, 0);
        _out->push_back({position, _rotation * normal, _color});
    }

    std::vector<MeshVertex>* _out;
    Bounds* _bounds;
    glm::vec4 _color;
    glm::vec3 _size;
    glm::vec3 _offset;
    glm::mat3 _rotation;
};

void Box(PartBuilder& b) {
    const float h = 0.5f;
    // Each face: corners counter-clockwise seen from outside.
    b.Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
    b.Quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
    b.Quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
    b.Quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
    b.Quad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
}

// A fan from the ring's first corner: two triangles fewer than one from the
// centre, and the same flat face.
void Caps(PartBuilder& b, bool top) {
    const glm::vec3 first = b.Ring(0, -0.5f, 0.5f);
    for (int s = 1; s + 1 < b.segments; ++s) {
        const glm::vec3 p0 = b.Ring(s, -0.5f, 0.5f);
        const glm::vec3 p1 = b.Ring(s + 1, -0.5f, 0.5f);
        b.FlatTriangle(first, p0, p1);
        if (top) {
            const glm::vec3 up(0, 1.0f, 0);
            b.FlatTriangle(first + up, p1 + up, p0 + up);
        }
    }
}

void Cylinder(PartBuilder& b) {
    for (int s = 0; s < b.segments; ++s) {
        const glm::vec3 lo0 = b.Ring(s, -0.5f, 0.5f);
        const glm::vec3 lo1 = b.Ring(s + 1, -0.5f, 0.5f);
        const glm::vec3 hi0 = b.Ring(s, 0.5f, 0.5f);
        const glm::vec3 hi1 = b.Ring(s + 1, 0.5f, 0.5f);
        const glm::vec3 n0(lo0.x, 0, lo0.z);
        const glm::vec3 n1(lo1.x, 0, lo1.z);
        b.Triangle(lo0, hi1, lo1, n0, n1, n1);
        b.Triangle(lo0, hi0, hi1, n0, n0, n1);
    }
    Caps(b, true);
}

void Cone(PartBuilder& b) {
    const glm::vec3 apex(0, 0.5f, 0);
    for (int s = 0; s < b.segments; ++s) {
        const glm::vec3 p0 = b.Ring(s, -0.5f, 0.5f);
        const glm::vec3 p1 = b.Ring(s + 1, -0.5f, 0.5f);
        // Slant normal of a unit-high cone of radius 0.5: outwards plus half up.
        const glm::vec3 n0 = glm::normalize(glm::vec3(p0.x, 0.25f, p0.z));
        const glm::vec3 n1 = glm::normalize(glm::vec3(p1.x, 0.25f, p1.z));
        b.Triangle(p0, apex, p1, n0, glm::normalize(n0 + n1), n1);
    }
    Caps(b, false);
}

void Sphere(PartBuilder& b) {
    // Every corner is shared by four quads: its sines and cosines are worked out once.
    std::vector<glm::vec3> points;
    points.reserve(static_cast<std::size_t>((b.rings + 1) * (b.segments + 1)));
    for (int ring = 0; ring <= b.rings; ++ring) {
        for (int segment = 0; segment <= b.segments; ++segment) {
            const float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(b.rings);
            const float azimuth = glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(b.segments);
            points.push_back(glm::vec3(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                       std::sin(polar) * std::sin(azimuth)) * 0.5f);
        }
    }
    auto point = [&](int ring, int segment) { return points[static_cast<std::size_t>(ring * (b.segments + 1) + segment)]; };
    for (int r = 0; r < b.rings; ++r) {
        for (int s = 0; s < b.segments; ++s) {
            const glm::vec3 a = point(r, s), bq = point(r + 1, s);
            const glm::vec3 c = point(r + 1, s + 1), d = point(r, s + 1);
            if (r != 0) b.Triangle(a, d, c, a, d, c);
            if (r != b.rings - 1) b.Triangle(a, c, bq, a, c, bq);
        }
    }
}

std::optional<PrimitiveShape> ShapeFromName(const std::string& name) {
    static const std::array<std::pair<const char*, PrimitiveShape>, 4> kShapes{{
        {"box", PrimitiveShape::Box},
        {"cylinder", PrimitiveShape::Cylinder},
        {"cone", PrimitiveShape::Cone},
        {"sphere", PrimitiveShape::Sphere},
    }};
    for (const auto& [shapeName, shape] : kShapes) {
        if (name == shapeName) return shape;
    }
    return std::nullopt;
}

std::optional<MeshPart> ParsePart(const nlohmann::json& part, std::string& error) {
    if (!part.is_object()) {
        error = "a part must be an object";
        return std::nullopt;
    }
    auto shapeIt = part.find("shape");
    if (shapeIt == part.end() || !shapeIt->is_string()) {
        error = "a part needs \"shape\": box, cylinder, cone or sphere";
        return std::nullopt;
    }
    auto shape = ShapeFromName(shapeIt->get<std::string>());
    if (!shape) {
        error = fmt::format("unknown shape \"{}\"", shapeIt->get<std::string>());
        return std::nullopt;
    }
    MeshPart out;
    out.shape = *shape;
    auto size = ReadVec3(part, "size", out.size, error);
    auto offset = ReadVec3(part, "offset", out.offset, error);
    auto rotation = ReadVec3(part, "rotation", out.rotation, error);
    auto color = ReadColor(part, "color", out.color, error);
    if (!size || !offset || !rotation || !color) return std::nullopt;
    if (size->x <= 0.0f || size->y <= 0.0f || size->z <= 0.0f) {
        error = "\"size\" must be positive on every axis";
        return std::nullopt;
    }
    out.size = *size;
    out.offset = *offset;
    out.rotation = *rotation;
    out.color = *color;
    return out;
}

// Exactly what AppendPart emits, so that a mesh's vertices are allocated once.
std::size_t PartVertexCount(const MeshPart& part, Detail detail) {
    const auto segments = static_cast<std::size_t>(detail.segments);
    switch (part.shape) {
        case PrimitiveShape::Box: return 36;
        case PrimitiveShape::Cylinder: return (segments * 4 - 4) * 3;
        case PrimitiveShape::Cone: return (segments * 2 - 2) * 3;
        case PrimitiveShape::Sphere: return segments * static_cast<std::size_t>(2 * detail.rings - 2) * 3;
    }
    return 0;
}

void AppendPart(const MeshPart& part, Detail detail, std::vector<MeshVertex>* out, PartBuilder::Bounds* bounds) {
    PartBuilder builder(part, detail, out, bounds);
    switch (part.shape) {
        case PrimitiveShape::Box: Box(builder); break;
        case PrimitiveShape::Cylinder: Cylinder(builder); break;
        case PrimitiveShape::Cone: Cone(builder); break;
        case PrimitiveShape::Sphere: Sphere(builder); break;
    }
}

}  // namespace

void AppendPartTriangles(const MeshPart& part, std::vector<MeshVertex>& out) { AppendPart(part, kFullDetail, &out, nullptr); }

void AppendPartTriangles(const MeshPart& part, MeshDetail detail, std::vector<MeshVertex>& out) {
    AppendPart(part, detail, &out, nullptr);
}

Mesh::Mesh(std::string name, std::vector<MeshPart> parts) : _name(std::move(name)), _parts(std::move(parts)) {
    // Whether to cut goes by the parts' boxes, so that scenery drawn only by
    // its pieces never builds the whole's triangles.
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const MeshPart& part : _parts) {
        const glm::mat3 turn = glm::mat3_cast(QuatFromEuler(part.rotation));
        glm::vec3 half(0.0f);
        for (int axis = 0; axis < 3; ++axis) half += glm::abs(turn[axis]) * (0.5f * part.size[axis]);
        low = glm::min(low, part.offset - half);
        high = glm::max(high, part.offset + half);
    }
    const glm::vec3 spread = high - low;
    const std::vector<Detail> full(_parts.size(), kFullDetail);
    if (_parts.size() < kPieceMinParts || std::max(spread.x, spread.z) <= 2.0f * kPieceSide) {
        Build(full);
        Finish(_boundsMin, _boundsMax);
        return;
    }
    // Parts grouped by where they stand on the ground, in scene order within a group.
    std::map<std::pair<int, int>, std::vector<MeshPart>> cells;
    for (const MeshPart& part : _parts) {
        const glm::vec3 at = (part.offset - low) / kPieceSide;
        cells[{static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.z))}].push_back(part);
    }
    std::vector<std::shared_ptr<Mesh>> pieces;
    for (auto& [cell, parts] : cells) {
        std::shared_ptr<Mesh> piece(new Mesh(fmt::format("{}#{}", _name, pieces.size()), std::move(parts), PiecePart{}));
        piece->Build(std::vector<Detail>(piece->_parts.size(), kFullDetail));
        _boundsMin = pieces.empty() ? piece->_boundsMin : glm::min(_boundsMin, piece->_boundsMin);
        _boundsMax = pieces.empty() ? piece->_boundsMax : glm::max(_boundsMax, piece->_boundsMax);
        pieces.push_back(std::move(piece));
    }
    _mappingMin = _boundsMin;
    _mappingMax = _boundsMax;
    // Each piece maps textures over the whole and has its own simpler copies.
    for (auto& piece : pieces) {
        piece->Finish(_boundsMin, _boundsMax);
        _pieces.push_back(std::move(piece));
    }
}

Mesh::Mesh(std::string name, std::vector<MeshPart> parts, PiecePart)
    : _name(std::move(name)), _parts(std::move(parts)) {}

void Mesh::Build(std::vector<Detail> details) {
    _details = std::move(details);
    // The same corners as the triangles', placed by the same sums, so that
    // the bounds are theirs to the bit.
    PartBuilder::Bounds bounds;
    for (std::size_t i = 0; i < _parts.size(); ++i) AppendPart(_parts[i], _details[i], nullptr, &bounds);
    if (_parts.empty()) return;
    _boundsMin = bounds.low;
    _boundsMax = bounds.high;
}

std::size_t Mesh::VertexCount() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < _details.size(); ++i) count += PartVertexCount(_parts[i], _details[i]);
    return count;
}

std::vector<MeshVertex> Mesh::Triangles() const {
    std::vector<MeshVertex> out;
    out.reserve(VertexCount());
    std::vector<std::size_t> firstVertex;
    firstVertex.reserve(_details.size());
    for (std::size_t i = 0; i < _details.size(); ++i) {
        firstVertex.push_back(out.size());
        AppendPart(_parts[i], _details[i], &out, nullptr);
    }
    if (!_details.empty()) DropEnclosedTriangles(_parts, _details, firstVertex, out);
    return out;
}

void Mesh::Finish(glm::vec3 mappingMin, glm::vec3 mappingMax) {
    _mappingMin = mappingMin;
    _mappingMax = mappingMax;
    // From a scale where every round part is a dot up to the one where the
    // largest needs its full detail; neighbours alike are one copy.
    const auto details = [&](float scale) {
        std::vector<Detail> out;
        for (const MeshPart& part : _parts) {
            const bool round = part.shape != PrimitiveShape::Box;
            out.push_back(round ? DetailFor(0.5f * std::max({part.size.x, part.size.y, part.size.z}) * scale) : kFullDetail);
        }
        return out;
    };
    const std::vector<Detail> full = details(std::numeric_limits<float>::infinity());
    for (float scale = 1.0f; scale < 1e6f; scale *= kScaleStep) {
        std::vector<Detail> now = details(scale);
        if (now == full) break;
        if (!_levels.empty() && now == _levels.back().details) {
            _levels.back().upTo = scale;
        } else {
            _levels.push_back({scale, std::move(now), nullptr});
        }
    }
}

std::shared_ptr<const Mesh> Mesh::CombinedWith(const std::vector<std::shared_ptr<const Mesh>>& others) const {
    // Wide scenery is drawn by its pieces, which have the details.
    if (!_pieces.empty() || std::any_of(others.begin(), others.end(), [](const auto& other) { return !other->_pieces.empty(); })) {
        return nullptr;
    }
    const std::lock_guard lock(_madeMutex);
    for (const Combination& made : _combinations) {
        if (made.others == others) return made.mesh;
    }
    std::string name = _name;
    std::vector<MeshPart> parts = _parts;
    std::vector<Detail> details = _details;
    for (const auto& other : others) {
        name += "+" + other->_name;
        parts.insert(parts.end(), other->_parts.begin(), other->_parts.end());
        details.insert(details.end(), other->_details.begin(), other->_details.end());
    }
    std::shared_ptr<Mesh> combined(new Mesh(std::move(name), std::move(parts), PiecePart{}));
    combined->Build(std::move(details));
    combined->Finish(combined->_boundsMin, combined->_boundsMax);
    _combinations.push_back({others, combined});
    return combined;
}

std::shared_ptr<const Mesh> Mesh::Simpler(float pixelsPerUnit) const {
    const auto level = std::find_if(_levels.begin(), _levels.end(),
                                    [&](const Level& candidate) { return pixelsPerUnit <= candidate.upTo; });
    if (level == _levels.end()) return nullptr;
    // Made when first seen: most scales are never shown.
    const std::lock_guard lock(_madeMutex);
    if (!level->mesh) {
        std::shared_ptr<Mesh> simpler(new Mesh(_name, _parts, PiecePart{}));
        simpler->Build(level->details);
        simpler->_mappingMin = _mappingMin;
        simpler->_mappingMax = _mappingMax;
        level->mesh = std::move(simpler);
    }
    return level->mesh;
}

std::shared_ptr<Mesh> ParseMesh(const nlohmann::json& description, std::string name,
                                      std::string& error) {
    auto partsIt = description.is_object() ? description.find("parts") : description.end();
    if (!description.is_object() || partsIt == description.end() || !partsIt->is_array() ||
        partsIt->empty()) {
        error = "a mesh needs a non-empty \"parts\" array";
        return nullptr;
    }
    std::vector<MeshPart> parts;
    for (std::size_t i = 0; i < partsIt->size(); ++i) {
        std::string partError;
        auto part = ParsePart((*partsIt)[i], partError);
        if (!part) {
            error = fmt::format("parts[{}]: {}", i, partError);
            return nullptr;
        }
        parts.push_back(*part);
    }
    return std::make_shared<Mesh>(std::move(name), std::move(parts));
}

}  // namespace engine
