#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/view_culling.h"

namespace engine {
namespace {

// A unit box seen by a camera at the origin looking down -z, 60 degrees wide and tall.
TEST(ViewCulling, SkipsOnlyBoxesWhollyBeyondOneSide) {
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.5f, 50.0f);
    const glm::vec3 low(-0.5f), high(0.5f);
    const struct {
        const char* name;
        glm::vec3 at;
        glm::vec3 scale;
        bool outside;
    } cases[] = {
        {"ahead", {0, 0, -5}, glm::vec3(1), false},
        {"across the right edge", {3.2f, 0, -5}, glm::vec3(1), false},
        {"past the right edge", {5, 0, -5}, glm::vec3(1), true},
        {"above", {0, 6, -5}, glm::vec3(1), true},
        {"behind the eye", {0, 0, 5}, glm::vec3(1), true},
        {"beyond the far plane", {0, 0, -60}, glm::vec3(1), true},
        {"around the eye", {0, 0, 0}, glm::vec3(4), false},
        // Corners beyond different sides, none inside: still drawn (kept on doubt).
        {"long bar across the view", {0, 0, -5}, {40, 0.1f, 0.1f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), c.at), c.scale);
        EXPECT_EQ(OutsideView(projection * model, low, high), c.outside);
    }
}

}  // namespace
}  // namespace engine
