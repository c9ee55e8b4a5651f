#include "app/demo_scene.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/world.h"

namespace app {
namespace {

// Turns its object about y so that frames differ and the light plays on the meshes.
class Spin final : public engine::Component {
public:
    explicit Spin(float degreesPerSecond) : _degreesPerSecond(degreesPerSecond) {}

protected:
    void Update() override {
        GetTransform().Rotate({0.0f, _degreesPerSecond * GetWorld().Time().deltaTime, 0.0f});
    }

private:
    float _degreesPerSecond;
};

engine::GameObject& Place(engine::World& world, const std::string& name, const glm::vec3& position,
                          const char* mesh, const char* material) {
    engine::GameObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::MeshRenderer>(mesh, material);
    return object;
}

}  // namespace

void BuildDemoScene(engine::World& world) {
    Place(world, "Floor", {0, 0, 1}, "Plane", "DemoFloor");
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& soldier =
            Place(world, "Soldier", {static_cast<float>(i - 1) * 1.4f, 0, 0}, "DemoSoldier", "White");
        soldier.GetTransform().SetEulerAngles({0, 180.0f + static_cast<float>(i - 1) * 25.0f, 0});
        const float scale = 1.0f + 0.25f * static_cast<float>(i);
        soldier.GetTransform().SetLocalScale(glm::vec3(scale));
    }
    Place(world, "Crate", {-1.6f, 0, 2.2f}, "DemoCrate", "White").AddComponent<Spin>(40.0f);
    engine::GameObject& ball = Place(world, "Ball", {1.7f, 0.5f, 2.0f}, "Sphere", "DemoGold");
    ball.GetTransform().SetLocalScale(glm::vec3(0.9f));
    Place(world, "Pillar", {0.0f, 0.75f, 3.2f}, "Cylinder", "White").GetTransform().SetLocalScale({0.6f, 1.5f, 0.6f});

    engine::GameObject& coin = world.CreateObject("Coin");
    coin.GetTransform().SetPosition({0.0f, 2.3f, 3.2f});
    coin.AddComponent<engine::SpriteRenderer>("Coin");
    coin.AddComponent<Spin>(90.0f);

    engine::GameObject& title = world.CreateObject("Title");
    title.GetTransform().SetPosition({0.0f, 3.6f, 3.4f});
    title.AddComponent<engine::TextMesh>("Mergelane", 0.9f, glm::vec4(1.0f, 0.97f, 0.85f, 1.0f));
}

}  // namespace app
