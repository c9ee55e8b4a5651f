/*
 * Builds a fixed scene in the world it is given: a camera, meshes, a coin, a title, a spark
 * fountain and, last, a canvas with a button and a hint. Two small components keep it moving, one
 * turning its object each update and the other waking children that have gone inactive. The
 * button's listener ties several engine services together: a click plays a sound, sends a haptic
 * pulse, counts the tap in the preferences and changes the button's colour and label.
 */
#include "app/demo_scene.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/anim/particle_effect.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/haptics/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"

namespace app {
namespace {

// Turns its object about y so that frames differ and the light plays on the meshes.
class Spin final : public engine::Component {
public:
    explicit Spin(float degreesPerSecond) : _degreesPerSecond(degreesPerSecond) {}

protected:
    void Update() override {
        // Scaled by the time step, so the rate holds at any frame length: at 90 degrees per
        // second, a step of 1/60 s turns the object by 1.5 degrees.
        GetTransform().Rotate({0.0f, _degreesPerSecond * GetWorld().Time().deltaTime, 0.0f});
    }

private:
    float _degreesPerSecond;
};

// Makes an object that shows the named mesh and material, and returns it so that the caller can go
// on to set its rotation or scale or add a component.
engine::GameObject& Place(engine::World& world, const std::string& name, const glm::vec3& position,
                          const char* mesh, const char* material) {
    engine::GameObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::MeshRenderer>(mesh, material);
    return object;
}

// Wakes its child effect again whenever the effect has run out (and switched
// itself off), so that sparks show in every frame.
class Fountain final : public engine::Component {
protected:
    // The waking is done from the parent because the child has switched itself off by then; a
    // child that is still active is left alone.
    void Update() override {
        for (engine::Transform* child : GetTransform().Children()) {
            if (!child->GetGameObject().ActiveSelf()) child->GetGameObject().SetActive(true);
        }
    }
};

// Uses the RectTransform the object already has, or adds one, so the caller need not know which is
// the case.
engine::RectTransform& Rect(engine::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.GetOrAddComponent<engine::RectTransform>();
    rect.PlaceAt(anchor, position, size);
    return rect;
}

// Parents come first: the canvas must exist before the button and the hint, and the button before
// its label, since each is created under the other's transform.
void BuildButton(engine::World& world) {
    engine::GameObject& canvasObject = world.CreateObject("DemoCanvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    canvasObject.AddComponent<engine::GraphicRaycaster>();

    engine::GameObject& buttonObject = world.CreateObject(kDemoButtonName, &canvasObject.GetTransform());
    Rect(buttonObject, {0.5f, 0.0f}, {0.0f, 260.0f}, {620.0f, 200.0f});
    auto& background = buttonObject.AddComponent<engine::Image>();
    background.sprite = "RoundedPanel";
    background.color = kDemoButtonColor;
    auto& button = buttonObject.AddComponent<engine::Button>();

    engine::GameObject& labelObject = world.CreateObject("Label", &buttonObject.GetTransform());
    auto& labelRect = labelObject.AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with no size of their own stretch the label over the whole
    // button, here 620 by 200.
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    labelRect.sizeDelta = {0.0f, 0.0f};
    auto& label = labelObject.AddComponent<engine::Text>();
    label.text = "Tap me";
    label.fontSize = 80.0f;
    // The label covers the button, so it is taken out of raycasts to let a click reach the image
    // beneath it.
    label.raycastTarget = false;

    // Registered before the load below, which needs a loader for audio clips.
    engine::RegisterAudioClipLoader("sounds/");
    auto& click = world.CreateObject("Effect0").AddComponent<engine::AudioSource>();
    click.clip = engine::Resources::Load<engine::AudioClip>("Click");

    // The listener outlives this function and may outlive these components, so it holds Refs and
    // checks each one before use.
    engine::Ref<engine::Image> backgroundRef(background);
    engine::Ref<engine::Text> labelRef(label);
    engine::Ref<engine::AudioSource> clickRef(click);
    // The count lives inside the listener, hence mutable. It starts at 0 with each scene built,
    // while DemoTaps goes on from the stored value, so the two can differ.
    button.onClick.AddListener([backgroundRef, labelRef, clickRef, clicks = 0]() mutable {
        ++clicks;
        if (auto* source = clickRef.Get()) source->Play();
        engine::Haptics::Light();
        // Written and left pending, so that a run can show the store flushed
        // on its way out.
        engine::Prefs::SetInt("DemoTaps", engine::Prefs::GetInt("DemoTaps") + 1);
        if (auto* image = backgroundRef.Get()) image->color = kDemoButtonClickedColor;
        if (auto* text = labelRef.Get()) text->text = "Tapped x" + std::to_string(clicks);
    });

    engine::GameObject& hint = world.CreateObject("Hint", &canvasObject.GetTransform());
    // Anchored at the top centre, so the negative offset moves the hint down into view, just as
    // the button's positive offset lifts it from the bottom.
    Rect(hint, {0.5f, 1.0f}, {0.0f, -120.0f}, {1000.0f, 120.0f});
    auto& hintText = hint.AddComponent<engine::RichText>();
    hintText.text = "<color=#1d3557>Merge</color> and <color=#e63946>run</color>";
    hintText.fontSize = 64.0f;
    hintText.raycastTarget = false;
}

}  // namespace

// Nothing is cleared first: a second call on the same world adds the whole scene again.
void BuildDemoScene(engine::World& world) {
    // Paced as the game paces its frames, so that the demo measures like it.
    world.Time().targetFrameRate = 60;
    world.Time().vSyncCount = 0;

    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 6.5f, -7.0f});
    cameraObject.GetTransform().SetEulerAngles({35.0f, 0.0f, 0.0f});
    cameraObject.AddComponent<engine::Camera>();

    Place(world, "Floor", {0, 0, 4}, "Plane", "DemoFloor").GetTransform().SetLocalScale({1.2f, 1.0f, 2.0f});
    // With i - 1 running over -1, 0 and 1, the soldiers stand at x = -1.4, 0 and 1.4, turned to
    // 155, 180 and 205 degrees, at scales 1.0, 1.25 and 1.5.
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

    engine::GameObject& fountain = world.CreateObject("Fountain");
    // Shares x and z with the ball, so the sparks rise from right above it.
    fountain.GetTransform().SetPosition({1.7f, 1.1f, 2.0f});
    fountain.AddComponent<Fountain>();
    // Must stay a child of the fountain object, because the Fountain component only wakes what it
    // finds among its own children.
    engine::GameObject& sparks = world.CreateObject("Sparks", &fountain.GetTransform());
    auto& effect = sparks.AddComponent<engine::ParticleEffect>();
    effect.color = {1.0f, 0.55f, 0.15f, 1.0f};
    effect.count = 24;
    effect.speed = 1.6f;
    effect.size = 0.22f;
    effect.gravity = 2.5f;
    effect.duration = 1.2f;

    BuildButton(world);
}

}  // namespace app
