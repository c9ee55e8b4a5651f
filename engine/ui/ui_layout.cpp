/*
 * Walks the active scene tree, lays out widgets parent first and returns the enabled graphics in
 * drawing order. Each root canvas, and each nested one that overrides sorting, opens a layer;
 * sorting and joining the layers gives the final list. Raycasts read that same list backwards, so
 * what is drawn last is hit first.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {
namespace {

struct Layer {
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    std::vector<DrawnGraphic> graphics;
};

class Walker {
public:
    std::vector<Layer> layers;

    // Outside any canvas: look for root canvases further down.
    void Seek(Transform& transform) {
        GameObject& object = transform.GetGameObject();
        if (!object.ActiveSelf()) return;
        if (Canvas* canvas = object.GetComponent<Canvas>()) {
            // A disabled canvas hides its whole subtree, nested canvases included, because the
            // search does not go below it.
            if (canvas->Enabled()) OpenLayer(*canvas, transform, nullptr);
            return;
        }
        for (Transform* child : transform.Children()) Seek(*child);
    }

private:
    void OpenLayer(Canvas& canvas, Transform& transform, GraphicRaycaster* raycaster) {
        layers.push_back({&canvas, canvas.EffectiveSortingOrder(), {}});
        // Passed as an index, not a reference: nested canvases push more layers during the visit,
        // which may move the vector's elements.
        Visit(transform, layers.size() - 1, raycaster);
    }

    void Visit(Transform& transform, std::size_t layer, GraphicRaycaster* raycaster) {
        GameObject& object = transform.GetGameObject();
        if (!object.ActiveSelf()) return;
        if (Canvas* canvas = object.GetComponent<Canvas>()) {
            if (!canvas->Enabled()) return;
            if (auto* own = object.GetComponent<GraphicRaycaster>(); own != nullptr && own->Enabled()) {
                // Replaces the inherited raycaster for this canvas and everything below it, until
                // a deeper canvas brings its own.
                raycaster = own;
            }
            // A layer's own canvas is visited again right after the layer opens; without the first
            // test an overriding canvas would open layers endlessly.
            if (canvas != layers[layer].canvas && canvas->overrideSorting) {
                OpenLayer(*canvas, transform, raycaster);
                return;
            }
        }
        // Layout needs a current parent, so this must come before the children are visited.
        if (auto* rect = object.GetComponent<RectTransform>()) rect->Layout();
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->Enabled()) continue;
            graphic->Rect().Layout();
            layers[layer].graphics.push_back(
                {graphic, layers[layer].canvas, raycaster, layers[layer].sortingOrder});
        }
        for (Transform* child : transform.Children()) Visit(*child, layer, raycaster);
    }
};

}  // namespace

std::vector<DrawnGraphic> LayoutUi(World& world) {
    Walker walker;
    for (Transform* root : world.Roots()) walker.Seek(*root);
    // Stable, so layers of equal order keep the order they were opened in: a nested canvas with
    // its parent's order still draws over the parent's layer.
    std::stable_sort(walker.layers.begin(), walker.layers.end(),
                     [](const Layer& a, const Layer& b) { return a.sortingOrder < b.sortingOrder; });
    std::vector<DrawnGraphic> drawn;
    for (Layer& layer : walker.layers) {
        drawn.insert(drawn.end(), layer.graphics.begin(), layer.graphics.end());
    }
    return drawn;
}

void RaycastDrawn(const std::vector<DrawnGraphic>& drawn, glm::vec2 screenPx,
                  const GraphicRaycaster* raycaster, std::vector<RaycastResult>& results) {
    for (std::size_t i = drawn.size(); i-- > 0;) {
        const DrawnGraphic& entry = drawn[i];
        // Graphics with no raycaster above them are drawn but never hit.
        if (entry.raycaster == nullptr || !entry.graphic->raycastTarget) continue;
        if (raycaster != nullptr && entry.raycaster != raycaster) continue;
        if (!entry.graphic->Rect().ContainsScreenPoint(screenPx)) continue;
        results.push_back({.gameObject = &entry.graphic->GetGameObject(),
                           .graphic = entry.graphic,
                           .sortingOrder = entry.sortingOrder,
                           .depth = static_cast<int>(i),
                           .screenPosition = screenPx});
    }
}

}  // namespace engine
