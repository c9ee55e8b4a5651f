#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/layers.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"

namespace engine {

class World;

enum class RenderKind {
    Mesh,       // `mesh` lit, tinted by `color`, optionally textured
    Sprite,     // a quad of `size` in the local XY plane, placed by `pivot`
    Text,       // `text` of `fontSize` in the local XY plane
    Billboard,  // a quad of `size` facing the camera (effect particles)
};

// One thing to draw, resolved to plain data: the backend only draws these.
struct RenderItem {
    RenderKind kind = RenderKind::Mesh;
    ObjectId source;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Sprite> texture;
    float textureTiling = 0.0f;
    glm::vec2 size{1.0f};
    glm::vec2 pivot{0.5f};
    std::string text;
    float fontSize = 0.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    float maxWidth = 0.0f;  // text: above 0, shrunk to this width, down to `minFontSize`
    float minFontSize = 0.0f;
    float outline = 0.0f;  // text: a rim this thick, in `outlineColor`
    glm::vec4 outlineColor{0.0f};
    bool onTop = false;  // text: drawn after the whole world, not hidden by it
    int sortingOrder = 0;
};

struct RenderList {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    // Direction the light travels, in world space.
    glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.55f));
    glm::vec4 clearColor{0.53f, 0.75f, 0.93f, 1.0f};
    // Drawn first, nearest first by the middle of each mesh, with depth writes.
    std::vector<RenderItem> opaque;
    // Drawn after, farthest from the camera first, then by sorting order.
    std::vector<RenderItem> transparent;

    std::size_t Size() const { return opaque.size() + transparent.size(); }
};

// Everything the active, enabled renderers of `world` on the layers of `mask`
// show through a camera with these matrices. Headless: it only reads the scene.
// Meshes and sprites wholly outside the view are left out, meshes come as the
// copy with the segments their round parts need on a screen `screenHeight`
// pixels high, and wide scenery as its pieces in view; texts are kept whole
// (their extent is the font's to know).
RenderList CollectRenderList(const World& world, const glm::mat4& view,
                             const glm::mat4& projection, LayerMask mask = kAllLayers,
                             float screenHeight = 960.0f);
// The same into `list`, whose storage is kept from frame to frame.
void CollectRenderList(const World& world, const glm::mat4& view, const glm::mat4& projection, LayerMask mask,
                       float screenHeight, RenderList& list);

}  // namespace engine
