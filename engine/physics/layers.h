#pragma once

#include <cstdint>

namespace engine {

// Physics layers are 0 to 31; a mask has bit n set for layer n.
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// What a ray sees when the caller names no layers.
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(LayerMask{1} << kIgnoreRaycastLayer);

constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : LayerMask{0};
}

// An object on a layer outside 0 to 31 is in no mask.
constexpr bool InLayerMask(int layer, LayerMask mask) { return (LayerBit(layer) & mask) != 0; }

}  // namespace engine
