/*
 * Finds the cameras of the current world and converts between world space and screen pixels. The
 * lookups all go through InSceneWhere, which filters the registry that Awake and OnDestroy
 * maintain. The conversions share one scale-free pose, and the ray and point functions use the
 * same half-angle tangent and aspect, so each undoes the other's mapping.
 */
#include "engine/camera/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/screen.h"
#include "engine/internal/scene/component_registry.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// The camera's pose without scale: the frame its rays and matrices use.
glm::mat4 Pose(const Transform& transform) {
    // The rotation matrix has no translation, so its fourth column can simply be replaced by the
    // position.
    glm::mat4 pose = glm::mat4_cast(transform.Rotation());
    pose[3] = glm::vec4(transform.Position(), 1.0f);
    return pose;
}

}  // namespace

std::vector<Camera*> Camera::InScene() {
    return InSceneWhere([](const Camera&) { return true; });
}

Camera* Camera::FirstInScene(bool (*wanted)(const Camera&)) {
    // Asked every frame: only the cameras that qualify are put in scene order.
    const std::vector<Camera*> found = InSceneWhere(wanted);
    return found.empty() ? nullptr : found.front();
}

std::vector<Camera*> Camera::InSceneWhere(bool (*wanted)(const Camera&)) {
    std::vector<Camera*> cameras;
    World* world = World::CurrentOrNull();
    const auto* registry = world != nullptr ? world->FindSystem<ComponentRegistry<Camera>>() : nullptr;
    if (registry == nullptr) return cameras;
    for (Camera* camera : registry->Members()) {
        // The enabled flag is not tested here, so a caller that cares must test it in `wanted`, as
        // Main does.
        if (camera->GetGameObject().ActiveInHierarchy() && !camera->IsDestroyPending() && wanted(*camera)) {
            cameras.push_back(camera);
        }
    }
    SortInSceneOrder(cameras);
    return cameras;
}

Camera* Camera::Main() {
    return FirstInScene([](const Camera& camera) { return camera.Enabled() && !camera.overUi; });
}

// Registered for its whole life: the window camera is looked up enabled or not.
void Camera::Awake() { ComponentRegistry<Camera>::Add(*this); }

void Camera::OnDestroy() { ComponentRegistry<Camera>::Remove(*this); }

float Camera::ScreenAspect() {
    // Both sides are cast first, since integer division would turn 1920 by 1080 into 1.
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPx) const {
    // Half the height of the view at distance 1: about 0.577 for a field of view of 60 degrees.
    const float tanHalf = glm::tan(glm::radians(fieldOfView) * 0.5f);
    const float ndcX = 2.0f * screenPx.x / static_cast<float>(Screen::Width()) - 1.0f;
    // Pixels count downwards and view space upwards, hence the flip: on a screen 1000 high, y 0
    // gives 1 and y 1000 gives -1.
    const float ndcY = 1.0f - 2.0f * screenPx.y / static_cast<float>(Screen::Height());
    const glm::vec3 local(ndcX * tanHalf * ScreenAspect(), ndcY * tanHalf, 1.0f);
    const glm::mat4 pose = Pose(GetTransform());
    // `local` has depth 1, so scaling it by the near distance puts it on the near plane. The w of
    // 1 applies the camera's position; the direction below uses 0 to be rotated only.
    const glm::vec3 throughNear = glm::vec3(pose * glm::vec4(local * nearClipPlane, 1.0f));
    return {throughNear, glm::normalize(glm::vec3(pose * glm::vec4(local, 0.0f)))};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::vec3(glm::inverse(Pose(GetTransform())) * glm::vec4(world, 1.0f));
    const float tanHalf = glm::tan(glm::radians(fieldOfView) * 0.5f);
    // Dividing by depth makes far things small: with a 90 degree field of view, a point 5 up and
    // 10 ahead has ndcY 0.5, a quarter of the way down the screen.
    const float ndcX = local.x / (local.z * tanHalf * ScreenAspect());
    const float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
            (1.0f - ndcY) * 0.5f * static_cast<float>(Screen::Height()), local.z};
}

glm::mat4 Camera::ViewMatrix() const {
    // Applied after the inverse pose, so a point 10 ahead of the camera ends at z -10, the side
    // the projection looks towards.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return mirror * glm::inverse(Pose(GetTransform()));
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

}  // namespace engine
