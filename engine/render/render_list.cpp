#include "engine/render/render_list.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

RenderItem FromMesh(const MeshRenderer& renderer, const glm::mat4& model) {
    RenderItem item{.kind = RenderKind::Mesh, .source = renderer.Id(), .model = model};
    item.mesh = renderer.GetMesh();
    if (const Material* material = renderer.GetMaterial()) {
        item.color = material->color;
        item.texture = material->texture;
        item.textureTiling = material->textureTiling;
    }
    return item;
}

RenderItem FromSprite(const SpriteRenderer& renderer, const glm::mat4& model) {
    RenderItem item{.kind = RenderKind::Sprite, .source = renderer.Id(), .model = model};
    item.color = renderer.color;
    item.texture = renderer.GetSprite();
    item.size = renderer.Size();
    item.pivot = renderer.pivot;
    item.sortingOrder = renderer.sortingOrder;
    return item;
}

RenderItem FromText(const TextMesh& text, const glm::mat4& model) {
    RenderItem item{.kind = RenderKind::Text, .source = text.Id(), .model = model};
    item.color = text.color;
    item.text = text.text;
    item.fontSize = text.fontSize;
    item.alignment = text.alignment;
    return item;
}

void Add(RenderList& list, RenderItem item) {
    if (item.color.a <= 0.0f) return;
    const bool opaque = item.kind == RenderKind::Mesh && item.color.a >= 1.0f;
    (opaque ? list.opaque : list.transparent).push_back(std::move(item));
}

}  // namespace

RenderList CollectRenderList(const World& world, const glm::mat4& view,
                             const glm::mat4& projection) {
    RenderList list;
    list.view = view;
    list.projection = projection;
    list.cameraPosition = glm::vec3(glm::inverse(view)[3]);

    world.ForEachObject(
        [&](GameObject& object) {
            bool haveModel = false;
            glm::mat4 model(1.0f);
            auto modelMatrix = [&]() -> const glm::mat4& {
                if (!haveModel) model = object.GetTransform().LocalToWorld();
                haveModel = true;
                return model;
            };
            for (const auto& component : object.Components()) {
                if (!component->Enabled() || component->IsDestroyPending()) continue;
                Component* raw = component.get();
                if (auto* mesh = dynamic_cast<MeshRenderer*>(raw)) {
                    if (mesh->GetMesh()) Add(list, FromMesh(*mesh, modelMatrix()));
                } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(raw)) {
                    Add(list, FromSprite(*sprite, modelMatrix()));
                } else if (auto* text = dynamic_cast<TextMesh*>(raw)) {
                    if (!text->text.empty() && text->fontSize > 0.0f) {
                        Add(list, FromText(*text, modelMatrix()));
                    }
                }
            }
        },
        false);

    // Farthest first by distance, which holds whichever way the camera's axes point.
    auto distance = [&](const RenderItem& item) {
        return glm::length(glm::vec3(item.model[3]) - list.cameraPosition);
    };
    std::stable_sort(list.transparent.begin(), list.transparent.end(),
                     [&](const RenderItem& a, const RenderItem& b) {
                         const float da = distance(a), db = distance(b);
                         if (da != db) return da > db;
                         return a.sortingOrder < b.sortingOrder;
                     });
    return list;
}

}  // namespace engine
