#include "app/scene_probe.h"

#include "app/request.h"

namespace app {

void RequirePointer() { throw RequestError("pointer input is not available in this build yet"); }

void DeliverPointer(engine::World&, PointerAction, glm::vec2) { RequirePointer(); }

glm::vec2 ProjectToScreen(engine::World&, const glm::vec3&) {
    throw RequestError("there is no main camera in this build yet");
}

}  // namespace app
