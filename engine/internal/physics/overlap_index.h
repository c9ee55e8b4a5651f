#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/geometry.h"
#include "engine/physics/layers.h"

namespace engine {

class Collider;

// The colliders of one world by layer, each layer sorted along the axis its
// boxes spread most on, so that a box query looks only at those near it
// instead of at every collider. Colliders report every change of their box
// (a move anywhere up their transform chain, a new centre or size); colliders
// coming or going and layer changes rebuild it at the next query.
class OverlapIndex {
public:
    void Moved(Collider& collider);
    void Rebuild() { _rebuild = true; }

    // Appends every live collider of `colliders` (all of the world's, by
    // creation order) on `layerMask` whose bounds meet `box`, in no set
    // order; with `anyLayer`, those on every layer, 0 to 31 or not (for
    // contacts, which are put in order once they are all found).
    void Query(const std::vector<Collider*>& colliders, const Bounds& box, LayerMask layerMask,
               std::vector<Collider*>& found, bool anyLayer = false);

private:
    struct Entry {
        Collider* collider;
        Bounds bounds;
        float low;   // bounds.min on the layer's axis; +inf when not valid
        bool valid;  // no NaN corner: such a box meets nothing
    };
    struct Layer {
        int axis = 2;
        float reach = 0.0f;  // the longest valid box along the axis
        std::vector<Entry> entries;  // valid ones first, those by their low side on the axis
    };

    static bool Before(const Entry& a, const Entry& b) { return a.low < b.low; }
    // The first entry whose low side is not below `from`.
    static const Entry* FirstFrom(const Layer& layer, float from);
    void Refresh(const std::vector<Collider*>& colliders);
    void BuildAll(const std::vector<Collider*>& colliders);
    static Entry Measure(Collider& collider, int axis);
    static void SetAxis(Entry& entry, int axis);
    // Moves the entry at `slot` to its place after its box changed.
    static void Place(Layer& layer, std::size_t slot);

    // Layers 0 to 31, then those on any other layer, which only contacts see.
    static constexpr int kUnmasked = kLayerCount;
    std::array<Layer, kLayerCount + 1> _layers;
    std::uint64_t _occupied = 0;  // bit n: _layers[n] has entries
    std::vector<Collider*> _moved;
    bool _rebuild = true;
    std::uint64_t _layerChanges = 0;
};

}  // namespace engine
