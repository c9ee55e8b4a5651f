/*
 * Answers box queries from per-layer lists sorted by each box's low side. Moved only notes a
 * collider; the work waits for Query, which first calls Refresh to re-measure the noted ones or,
 * after a rebuild request or a layer change, to build all lists anew. Each collider stores its
 * layer and slot here, so whatever shifts an entry must also update its _indexSlot, or the next
 * refresh would overwrite another collider's entry.
 */
#include "engine/internal/physics/overlap_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/physics/collider.h"

namespace engine {
namespace {

bool HasNaN(const Bounds& bounds) { return glm::any(glm::isnan(bounds.min)) || glm::any(glm::isnan(bounds.max)); }

}  // namespace

void OverlapIndex::Moved(Collider& collider) {
    // The flag keeps a collider in the list once however often it moves between queries.
    if (collider._indexMoved) return;
    collider._indexMoved = true;
    _moved.push_back(&collider);
}

OverlapIndex::Entry OverlapIndex::Measure(Collider& collider, int axis) {
    Entry entry{&collider, collider.WorldBounds(), 0.0f, false};
    entry.valid = !HasNaN(entry.bounds);
    SetAxis(entry, axis);
    return entry;
}

void OverlapIndex::SetAxis(Entry& entry, int axis) {
    // Infinity sorts invalid boxes to the end and keeps NaN out of Before, which a sort cannot
    // order consistently.
    entry.low = entry.valid ? entry.bounds.min[axis] : std::numeric_limits<float>::infinity();
}

const OverlapIndex::Entry* OverlapIndex::FirstFrom(const Layer& layer, float from) {
    // Without branches on the comparisons: which way each step goes is a coin
    // toss, and mispredicting it cost more than the rest of the query.
    const Entry* base = layer.entries.data();
    std::size_t length = layer.entries.size();
    if (length == 0) return base;
    // The answer stays within base to base + length. For lows 1, 3, 5, 7 and from 4, the 3 is
    // below, so base skips two; 5 is not below, so base stays and the entry with 5 is returned.
    // When all are below, the result is one past the end.
    while (length > 1) {
        const std::size_t half = length / 2;
        base += base[half - 1].low < from ? half : 0;
        length -= half;
    }
    return base + (base->low < from ? 1 : 0);
}

void OverlapIndex::BuildAll(const std::vector<Collider*>& colliders) {
    for (Layer& layer : _layers) layer.entries.clear();
    for (Collider* collider : colliders) {
        collider->_indexMoved = false;
        const int number = collider->Layer();
        // An object on no layer of 0 to 31 is in no mask: only contacts find it.
        collider->_indexLayer = number >= 0 && number < kLayerCount ? number : kUnmasked;
        // Measured along z for now: each layer's axis follows from all its boxes.
        _layers[static_cast<std::size_t>(collider->_indexLayer)].entries.push_back(Measure(*collider, 2));
    }
    for (Layer& layer : _layers) {
        glm::vec3 low(std::numeric_limits<float>::infinity());
        glm::vec3 high(-std::numeric_limits<float>::infinity());
        for (const Entry& entry : layer.entries) {
            if (!entry.valid) continue;
            low = glm::min(low, entry.bounds.min);
            high = glm::max(high, entry.bounds.max);
        }
        const glm::vec3 spread = high - low;
        // Ties prefer z, then x. A layer with no valid box has a spread of minus infinity on all
        // axes and so gets z.
        const int axis = spread.z >= spread.x && spread.z >= spread.y ? 2 : (spread.y > spread.x ? 1 : 0);
        layer.axis = axis;
        for (Entry& entry : layer.entries) SetAxis(entry, axis);
        std::sort(layer.entries.begin(), layer.entries.end(), Before);
        layer.reach = 0.0f;
        for (std::size_t slot = 0; slot < layer.entries.size(); ++slot) {
            const Entry& entry = layer.entries[slot];
            entry.collider->_indexSlot = slot;
            if (entry.valid) layer.reach = std::max(layer.reach, entry.bounds.max[axis] - entry.bounds.min[axis]);
        }
    }
    _occupied = 0;
    for (std::size_t number = 0; number < _layers.size(); ++number) {
        // The 64-bit one is needed because the last list's bit lies beyond the 32 mask bits.
        if (!_layers[number].entries.empty()) _occupied |= std::uint64_t{1} << number;
    }
    _moved.clear();
    _rebuild = false;
    _layerChanges = GameObject::LayerChanges();
}

void OverlapIndex::Place(Layer& layer, std::size_t slot) {
    std::vector<Entry>& entries = layer.entries;
    const Entry moving = entries[slot];
    std::size_t at = slot;
    // Only one of the two loops can shift anything, as the other entries are still in order. If
    // the last of 1, 4, 6, 8 becomes 3, then 6 and 4 each move up a slot and 3 lands in slot 1.
    while (at > 0 && Before(moving, entries[at - 1])) {
        entries[at] = entries[at - 1];
        entries[at].collider->_indexSlot = at;
        --at;
    }
    while (at + 1 < entries.size() && Before(entries[at + 1], moving)) {
        entries[at] = entries[at + 1];
        entries[at].collider->_indexSlot = at;
        ++at;
    }
    entries[at] = moving;
    moving.collider->_indexSlot = at;
}

void OverlapIndex::Refresh(const std::vector<Collider*>& colliders) {
    // Checked first: a collider gone since it moved is only listed, never read.
    if (_rebuild || _layerChanges != GameObject::LayerChanges()) {
        BuildAll(colliders);
        return;
    }
    for (Collider* collider : _moved) {
        collider->_indexMoved = false;
        Layer& layer = _layers[static_cast<std::size_t>(collider->_indexLayer)];
        Entry& entry = layer.entries[collider->_indexSlot];
        entry = Measure(*collider, layer.axis);
        if (entry.valid) {
            // Reach only grows here; it shrinks again in BuildAll. A value that is too large makes
            // queries scan more entries, while one too small would miss boxes.
            layer.reach = std::max(layer.reach, entry.bounds.max[layer.axis] - entry.bounds.min[layer.axis]);
        }
        Place(layer, collider->_indexSlot);
    }
    _moved.clear();
}

void OverlapIndex::Query(const std::vector<Collider*>& colliders, const Bounds& box, LayerMask layerMask,
                         std::vector<Collider*>& found, bool anyLayer) {
    Refresh(colliders);
    if (HasNaN(box)) return;
    const std::uint64_t wanted = anyLayer ? ~std::uint64_t{0} : std::uint64_t{layerMask};
    // Each round takes the lowest set bit and then clears it: 101 in binary visits list 0, then
    // list 2.
    for (std::uint64_t left = wanted & _occupied; left != 0; left &= left - 1) {
        const Layer& layer = _layers[static_cast<std::size_t>(std::countr_zero(left))];
        const int axis = layer.axis;
        // A box meets the query only if its low side lies within the
        // longest box's length below the query's; the margin covers rounding.
        float from = box.min[axis] - layer.reach;
        from -= std::abs(from) * 1e-5f + 1e-5f;
        const float to = box.max[axis];
        const Entry* const end = layer.entries.data() + layer.entries.size();
        for (const Entry* at = FirstFrom(layer, from); at != end && at->low <= to; ++at) {
            // The valid test still matters when the query reaches to infinity, since invalid
            // entries then pass the low test.
            if (at->valid && at->bounds.Intersects(box) && at->collider->IsLive()) found.push_back(at->collider);
        }
    }
}

}  // namespace engine
