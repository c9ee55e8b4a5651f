#include "engine/render/render_list.h"

#include <algorithm>

#include <cmath>
#include <iterator>

#include <glm/gtc/constants.hpp>

#include "engine/anim/particle_effect.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/view_culling.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

RenderItem FromMesh(const MeshRenderer& renderer, const glm::mat4& model, std::shared_ptr<const Mesh> shape) {
    RenderItem item{.kind = RenderKind::Mesh, .source = renderer.Id(), .model = model};
    item.mesh = std::move(shape);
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
    item.maxWidth = text.maxWidth;
    item.minFontSize = text.minFontSize;
    item.outline = text.outline;
    item.outlineColor = text.outlineColor;
    item.onTop = text.onTop;
    return item;
}

float LargestScale(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
}

// The copy of the mesh with as many segments as its round parts need on
// screen, measured at the near side of its bounds; else the mesh itself.
std::shared_ptr<const Mesh> Detailed(const std::shared_ptr<const Mesh>& mesh, const glm::mat4& model,
                                     const glm::mat4& clipFromLocal, const glm::mat4& projection,
                                     float screenHeight) {
    const glm::vec3 centre = 0.5f * (mesh->BoundsMin() + mesh->BoundsMax());
    const float scale = LargestScale(model);
    const bool perspective = projection[2][3] != 0.0f;
    float depth = (clipFromLocal * glm::vec4(centre, 1.0f)).w;
    if (perspective) depth -= 0.5f * glm::length(mesh->BoundsMax() - mesh->BoundsMin()) * scale;
    if (depth <= 0.0f) return mesh;
    const float pixelsPerUnit = scale * std::abs(projection[1][1]) * screenHeight / (2.0f * depth);
    std::shared_ptr<const Mesh> simpler = mesh->Simpler(pixelsPerUnit);
    return simpler ? simpler : mesh;
}

// The particles of a playing effect: each flies out along its own direction
// (spread over the upper half of a sphere, turned per effect so that two
// effects differ), falls with gravity, and shrinks and fades as it ends.
void AddParticles(RenderList& list, const ParticleEffect& effect, const glm::mat4& viewProjection) {
    const float duration = std::max(effect.duration, 1e-3f);
    const float t = std::clamp(effect.Elapsed(), 0.0f, duration);
    const float left = 1.0f - t / duration;
    if (left <= 0.0f || effect.count <= 0 || effect.size <= 0.0f) return;
    const glm::vec3 origin = effect.GetTransform().Position();
    const float turn = static_cast<float>(effect.GetGameObject().Id().index) * 2.39996f;
    for (int i = 0; i < effect.count; ++i) {
        const float k = (static_cast<float>(i) + 0.5f) / static_cast<float>(effect.count);
        const float up = 1.0f - k;  // from straight up to level
        const float around = turn + static_cast<float>(i) * glm::pi<float>() * (3.0f - std::sqrt(5.0f));
        const float flat = std::sqrt(std::max(0.0f, 1.0f - up * up));
        const glm::vec3 direction(flat * std::cos(around), up, flat * std::sin(around));
        RenderItem item{.kind = RenderKind::Billboard, .source = effect.Id()};
        item.model[3] = glm::vec4(origin + direction * effect.speed * t +
                                      glm::vec3(0.0f, -0.5f * effect.gravity * t * t, 0.0f),
                                  1.0f);
        item.size = glm::vec2(effect.size * (0.35f + 0.65f * left));
        item.color = effect.color;
        item.color.a *= std::min(1.0f, left * 3.0f);
        // The quad turns to the camera: a cube of its size holds it whichever way.
        const glm::vec3 centre(item.model[3]);
        const glm::vec3 reach(0.5f * std::max(item.size.x, item.size.y));
        if (!OutsideView(viewProjection, centre - reach, centre + reach)) list.transparent.push_back(std::move(item));
    }
}

// Puts the item of each key's index at the key's place, moving each item
// once along the cycles of the order instead of into a second list.
void Reorder(std::vector<RenderItem>& items, std::vector<std::pair<float, std::size_t>>& order) {
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start].second == start) continue;
        RenderItem held = std::move(items[start]);
        std::size_t at = start;
        while (order[at].second != start) {
            const std::size_t from = order[at].second;
            items[at] = std::move(items[from]);
            order[at].second = at;
            at = from;
        }
        items[at] = std::move(held);
        order[at].second = at;
    }
}

// Whether opaque mesh `next` draws with `first`'s matrix and plain material,
// as the parts a body wears do.
bool DrawnAlike(const RenderItem& first, const RenderItem& next) {
    return !first.texture && !next.texture && first.color == next.color && first.model == next.model;
}

// Neighbouring opaque meshes drawn alike become one mesh: every draw costs the
// software renderer a set-up on its one submitting thread.
void CombineAlike(std::vector<RenderItem>& opaque) {
    std::size_t kept = 0;
    std::vector<std::shared_ptr<const Mesh>> others;
    for (std::size_t i = 0; i < opaque.size();) {
        std::size_t end = i + 1;
        while (end < opaque.size() && DrawnAlike(opaque[i], opaque[end])) ++end;
        others.clear();
        for (std::size_t j = i + 1; j < end; ++j) others.push_back(opaque[j].mesh);
        std::shared_ptr<const Mesh> combined = others.empty() ? nullptr : opaque[i].mesh->CombinedWith(others);
        if (combined) {
            opaque[i].mesh = std::move(combined);
            if (kept != i) opaque[kept] = std::move(opaque[i]);
            ++kept;
        } else {
            for (std::size_t j = i; j < end; ++j, ++kept) {
                if (kept != j) opaque[kept] = std::move(opaque[j]);
            }
        }
        i = end;
    }
    opaque.resize(kept);
}

// Each mesh item as it is drawn: left out when wholly outside the view, as
// the copy with the detail its size on screen needs, and wide scenery as its
// pieces in view (after the rest: the lists are sorted next).
void ShowMeshes(std::vector<RenderItem>& items, const glm::mat4& viewProjection, const glm::mat4& projection,
                float screenHeight) {
    std::vector<RenderItem> pieces;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        RenderItem& item = items[i];
        if (item.kind == RenderKind::Mesh) {
            const glm::mat4 clipFromLocal = viewProjection * item.model;
            if (!item.mesh->Pieces().empty()) {
                for (const auto& piece : item.mesh->Pieces()) {
                    if (OutsideView(clipFromLocal, piece->BoundsMin(), piece->BoundsMax())) continue;
                    RenderItem shown = item;
                    shown.mesh = Detailed(piece, item.model, clipFromLocal, projection, screenHeight);
                    pieces.push_back(std::move(shown));
                }
                continue;
            }
            if (OutsideView(clipFromLocal, item.mesh->BoundsMin(), item.mesh->BoundsMax())) continue;
            item.mesh = Detailed(item.mesh, item.model, clipFromLocal, projection, screenHeight);
        }
        if (kept != i) items[kept] = std::move(item);
        ++kept;
    }
    items.resize(kept);
    std::move(pieces.begin(), pieces.end(), std::back_inserter(items));
}

void Add(RenderList& list, RenderItem item) {
    if (item.color.a <= 0.0f) return;
    const bool opaque = item.kind == RenderKind::Mesh && item.color.a >= 1.0f;
    (opaque ? list.opaque : list.transparent).push_back(std::move(item));
}

}  // namespace

RenderList CollectRenderList(const World& world, const glm::mat4& view,
                             const glm::mat4& projection, LayerMask mask, float screenHeight) {
    RenderList list;
    CollectRenderList(world, view, projection, mask, screenHeight, list);
    return list;
}

void CollectRenderList(const World& world, const glm::mat4& view, const glm::mat4& projection, LayerMask mask,
                       float screenHeight, RenderList& list) {
    list.opaque.clear();
    list.transparent.clear();
    list.view = view;
    list.projection = projection;
    list.cameraPosition = glm::vec3(glm::inverse(view)[3]);
    const glm::mat4 viewProjection = projection * view;

    // Depth first in scene order. World matrices are the transforms' own,
    // kept while nothing moves, so most of the scene costs no product here.
    std::vector<Transform*> stack;
    for (auto it = world.Roots().rbegin(); it != world.Roots().rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        Transform* const transform = stack.back();
        stack.pop_back();
        GameObject& object = transform->GetGameObject();
        if (object.IsDestroyPending() || !object.ActiveSelf()) continue;
        const bool shown = InLayerMask(object.Layer(), mask);
        for (const auto& component : object.Components()) {
            if (!shown) break;
            if (!component->Enabled() || component->IsDestroyPending()) continue;
            Component* raw = component.get();
            if (auto* renderer = ComponentCast<MeshRenderer>(raw)) {
                // Left to ShowMeshes, once meshes worn alike are one.
                if (const std::shared_ptr<const Mesh>& mesh = renderer->GetMesh()) {
                    Add(list, FromMesh(*renderer, transform->LocalToWorld(), mesh));
                }
            } else if (auto* sprite = ComponentCast<SpriteRenderer>(raw)) {
                const glm::mat4 model = transform->LocalToWorld();
                RenderItem item = FromSprite(*sprite, model);
                const glm::vec2 low = -item.pivot * item.size;
                const glm::vec2 high = (glm::vec2(1.0f) - item.pivot) * item.size;
                if (!OutsideView(viewProjection * model, glm::vec3(low, 0.0f), glm::vec3(high, 0.0f))) {
                    Add(list, std::move(item));
                }
            } else if (auto* effect = ComponentCast<ParticleEffect>(raw)) {
                if (effect->IsPlaying()) AddParticles(list, *effect, viewProjection);
            } else if (auto* text = ComponentCast<TextMesh>(raw)) {
                if (!text->text.empty() && text->fontSize > 0.0f) Add(list, FromText(*text, transform->LocalToWorld()));
            }
        }
        const auto& children = transform->Children();
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }

    CombineAlike(list.opaque);
    ShowMeshes(list.opaque, viewProjection, projection, screenHeight);
    ShowMeshes(list.transparent, viewProjection, projection, screenHeight);

    // Opaque nearest first, by the depth of each mesh's middle: what stands
    // in front is drawn before the ground behind it, whose hidden pixels the
    // depth test then rejects before they are shaded.
    std::vector<std::pair<float, std::size_t>> near;
    near.reserve(list.opaque.size());
    for (std::size_t i = 0; i < list.opaque.size(); ++i) {
        const RenderItem& item = list.opaque[i];
        const glm::vec3 middle = 0.5f * (item.mesh->BoundsMin() + item.mesh->BoundsMax());
        near.emplace_back((viewProjection * item.model * glm::vec4(middle, 1.0f)).w, i);
    }
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Reorder(list.opaque, near);

    // Farthest first by distance, which holds whichever way the camera's axes point.
    std::vector<std::pair<float, std::size_t>> order;
    order.reserve(list.transparent.size());
    for (std::size_t i = 0; i < list.transparent.size(); ++i) {
        order.emplace_back(glm::length(glm::vec3(list.transparent[i].model[3]) - list.cameraPosition), i);
    }
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return list.transparent[a.second].sortingOrder < list.transparent[b.second].sortingOrder;
    });
    Reorder(list.transparent, order);
}

}  // namespace engine
