/*
 * Walks the object tree under each root canvas, sizing rectangles from parent to child and, if
 * asked, gathering graphics with their matrices and raycasters. RootCanvases picks the starting
 * points from the registry, and a Walker goes down from each. LayoutUi then sorts the walker's
 * layers and joins them into one list, while LayoutCanvases runs the walk for its layout calls
 * alone. RaycastDrawn does no layout: it reads a finished list from the end, so its hits are only
 * as current as that list.
 */
#include "engine/internal/ui/ui_layout.h"

#include <algorithm>

#include "engine/internal/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {
namespace {

// One run of graphics sharing a sort order. A root canvas opens one, and so does each nested
// canvas that overrides sorting.
struct Layer {
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    std::vector<DrawnGraphic> graphics;
};

// The UI parts of one object, found in a single pass over its components.
struct UiParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    std::vector<Graphic*> graphics;

    UiParts(const GameObject& object, bool withGraphics) {
        for (const auto& owned : object.Components()) {
            Component* component = owned.get();
            // A component waiting to be destroyed takes no further part in layout or drawing.
            if (component->IsDestroyPending()) continue;
            const ComponentType type = component->Type();
            if (type == ComponentTypeOf<Transform>()) continue;
            if (type == ComponentTypeOf<RectTransform>()) {
                rect = static_cast<RectTransform*>(component);
            } else if (type == ComponentTypeOf<Canvas>()) {
                canvas = static_cast<Canvas*>(component);
            } else if (type == ComponentTypeOf<GraphicRaycaster>()) {
                raycaster = static_cast<GraphicRaycaster*>(component);
            } else if (!withGraphics) {
                continue;
            } else if (auto* graphic = ComponentCast<Graphic>(component)) {
                graphics.push_back(graphic);
            }
        }
    }
};

// The parent's frame as the walk carries it down.
struct Frame {
    glm::mat4 localToWorld{1.0f};
    glm::vec2 rectMin{0.0f};
    glm::vec2 rectSize{0.0f};
};

class Walker {
public:
    // Without graphics the walk only lays widgets out: no matrices, no lists.
    explicit Walker(bool withGraphics) : _withGraphics(withGraphics) {}

    std::vector<Layer> layers;

    // A canvas with no canvas above it, on an object the scene walk reaches.
    void Start(Canvas& canvas) {
        if (!canvas.Enabled()) return;
        Transform& transform = canvas.GetTransform();
        Frame parent;
        Transform* above = transform.Parent();
        // The walk begins at the canvas, so the transforms above it must be brought in here;
        // further down, each matrix builds on its parent's.
        if (above != nullptr && _withGraphics) parent.localToWorld = above->LocalToWorld();
        layers.push_back({&canvas, canvas.sortingOrder, {}});
        Visit(transform, layers.size() - 1, nullptr, parent, true);
    }

private:
    // The layer is passed as an index, not a reference, because a nested canvas may grow the
    // vector during the recursion and move its elements.
    void Visit(Transform& transform, std::size_t layer, GraphicRaycaster* raycaster, const Frame& parent,
               bool root) {
        GameObject& object = transform.GetGameObject();
        if (!object.ActiveSelf()) return;
        const UiParts parts(object, _withGraphics);
        if (parts.canvas != nullptr) {
            // Returning here skips the children too, so a disabled nested canvas hides its whole
            // subtree.
            if (!parts.canvas->Enabled()) return;
            // A nested canvas without an enabled raycaster keeps the one from above. A raycaster
            // on an object with no canvas is not used.
            if (parts.raycaster != nullptr && parts.raycaster->Enabled()) raycaster = parts.raycaster;
            if (!root && parts.canvas->overrideSorting) {
                layers.push_back({parts.canvas, parts.canvas->sortingOrder, {}});
                layer = layers.size() - 1;
            }
        }

        // An object without a RectTransform hands its children a rectangle of zero size at the
        // origin, though its matrix still counts.
        Frame frame;
        if (parts.rect != nullptr) {
            frame.rectSize = root ? parts.rect->LayoutAsRoot(parts.canvas->ScaleFactor())
                                  : parts.rect->LayoutIn(parent.rectMin, parent.rectSize);
            // The pivot is the origin of the rectangle's own space: pivot (0.5, 0.5) and size
            // (200, 100) give a minimum of (-100, -50).
            frame.rectMin = -parts.rect->pivot * frame.rectSize;
        }
        if (_withGraphics) frame.localToWorld = parent.localToWorld * transform.LocalMatrix();

        for (Graphic* graphic : parts.graphics) {
            if (!graphic->Enabled()) continue;
            Layer& into = layers[layer];
            into.graphics.push_back({graphic, into.canvas, raycaster, into.sortingOrder, frame.localToWorld,
                                     frame.rectMin, frame.rectSize});
        }
        for (Transform* child : transform.Children()) Visit(*child, layer, raycaster, frame, false);
    }

    bool _withGraphics;
};

// The first canvas of each object that a walk from the roots meets before any
// other canvas, through active objects only, in scene order when `ordered`.
// Found from the registry: a walk of every object each frame costs more than
// the layout.
std::vector<Canvas*> RootCanvases(World& world, bool ordered) {
    std::vector<Canvas*> roots;
    const auto* registry = world.FindSystem<ComponentRegistry<Canvas>>();
    if (registry == nullptr) return roots;
    for (Canvas* member : registry->Members()) {
        GameObject& object = member->GetGameObject();
        Canvas* canvas = object.GetComponent<Canvas>();
        // Two registered canvases on one object lead to the same canvas here; without the search
        // it would be walked twice.
        if (canvas == nullptr || std::find(roots.begin(), roots.end(), canvas) != roots.end()) continue;
        // The climb stops at the first inactive ancestor or one that has a canvas, whose own walk
        // covers this object if it gets here.
        bool reached = object.ActiveSelf();
        for (Transform* above = object.GetTransform().Parent(); reached && above != nullptr;
             above = above->Parent()) {
            const GameObject& ancestor = above->GetGameObject();
            reached = ancestor.ActiveSelf() && ancestor.GetComponent<Canvas>() == nullptr;
        }
        if (reached) roots.push_back(canvas);
    }
    if (ordered) SortInSceneOrder(roots);
    return roots;
}

}  // namespace

std::vector<DrawnGraphic> LayoutUi(World& world) {
    Walker walker(true);
    for (Canvas* canvas : RootCanvases(world, true)) walker.Start(*canvas);
    // Stability keeps walk order among equals: orders 0, 5, 0 come out as first, third, second. A
    // nested canvas that overrides sorting with its root's own order thus draws after all graphics
    // in the root's layer, even those later in the hierarchy.
    std::stable_sort(walker.layers.begin(), walker.layers.end(),
                     [](const Layer& a, const Layer& b) { return a.sortingOrder < b.sortingOrder; });
    std::vector<DrawnGraphic> drawn;
    for (Layer& layer : walker.layers) {
        drawn.insert(drawn.end(), layer.graphics.begin(), layer.graphics.end());
    }
    return drawn;
}

void LayoutCanvases(World& world) {
    // Each root canvas is laid out on its own: their order matters only to drawing.
    Walker walker(false);
    for (Canvas* canvas : RootCanvases(world, false)) walker.Start(*canvas);
}

void RaycastDrawn(const std::vector<DrawnGraphic>& drawn, glm::vec2 screenPx,
                  const GraphicRaycaster* raycaster, std::vector<RaycastResult>& results) {
    // The test comes before the decrement, so three entries give 2, 1, 0 and an empty list gives
    // none, without the unsigned index wrapping inside the loop.
    for (std::size_t i = drawn.size(); i-- > 0;) {
        const DrawnGraphic& entry = drawn[i];
        if (entry.raycaster == nullptr || !entry.graphic->raycastTarget) continue;
        if (raycaster != nullptr && entry.raycaster != raycaster) continue;
        if (!RectContainsScreenPoint(entry.localToWorld, entry.rectMin, entry.rectSize, screenPx)) continue;
        results.push_back({.gameObject = &entry.graphic->GetGameObject(),
                           .graphic = entry.graphic,
                           .sortingOrder = entry.sortingOrder,
                           .depth = static_cast<int>(i),
                           .screenPosition = screenPx});
    }
}

}  // namespace engine
