#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace platform {

// Rows [bottom, top) of a frame, 0 at the bottom, and what drawing them costs.
struct RowSpan {
    int bottom = 0;
    int top = 0;
    int cost = 0;
};

// The rows a mesh with these local bounds covers through `modelViewProjection`
// on a frame `height` rows high, with a row to spare each way: all of them
// when a corner lies behind the eye.
RowSpan RowsCovered(const glm::mat4& modelViewProjection, const glm::vec3& low, const glm::vec3& high, int height);

// The row that parts the work of `spans` most evenly between one thread
// drawing the rows below it and another those above, a span across it
// costing both. A multiple of `tileRows` from the bottom and the top, so
// that the two never share a tile of the software renderer's; 0 when no
// such row exists, when all of them cost less than `leastWork` or when
// parting saves too little to pay for the hand-over.
int SplitRow(const std::vector<RowSpan>& spans, int height, int tileRows, long leastWork);

}  // namespace platform
