/*
 * Projects a mesh's box to the rows it covers, then weighs such spans, once the caller has filled
 * in their costs, to find the tile boundary that best divides a frame between two threads.
 */
#include "platform/gl/row_split.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// The busier thread must be left with at most this share of the work.
constexpr float kMostShare = 0.8f;

}  // namespace

RowSpan RowsCovered(const glm::mat4& modelViewProjection, const glm::vec3& low, const glm::vec3& high, int height) {
    float bottom = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::lowest();
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                              (corner & 4) ? high.z : low.z);
        const glm::vec4 clip = modelViewProjection * glm::vec4(local, 1.0f);
        // Dividing by a w near zero or below would give a meaningless row, so the whole height is
        // taken.
        if (clip.w <= 1e-5f) return {0, height, 0};
        // From -1..1 to 0..height: 0.5 on 600 rows gives row 450.
        const float row = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
        bottom = std::min(bottom, row);
        top = std::max(top, row);
    }
    return {std::clamp(static_cast<int>(std::floor(bottom)) - 1, 0, height),
            std::clamp(static_cast<int>(std::ceil(top)) + 1, 0, height), 0};
}

int SplitRow(const std::vector<RowSpan>& spans, int height, int tileRows, long leastWork) {
    if (tileRows <= 0 || height % tileRows != 0) return 0;
    long total = 0;
    for (const RowSpan& span : spans) total += span.cost;
    if (total < leastWork) return 0;
    int split = 0;
    long least = total;
    // Say costs are 30 on rows 0 to 100, 30 on 50 to 192 and 40 on 130 to 192, with tiles of 64.
    // Row 64 gives 60 below and 100 above, row 128 gives 60 and 70, so 128 wins, and 70 of 100
    // passes the share test.
    for (int row = tileRows; row < height; row += tileRows) {
        long below = 0, above = 0;
        for (const RowSpan& span : spans) {
            if (span.bottom < row) below += span.cost;
            if (span.top > row) above += span.cost;
        }
        if (std::max(below, above) < least) {
            least = std::max(below, above);
            split = row;
        }
    }
    return static_cast<float>(least) <= kMostShare * static_cast<float>(total) ? split : 0;
}

}  // namespace platform
