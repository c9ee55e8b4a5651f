#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/screen.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Sixty steps make one second, so frame counts below read as time: 30 frames are 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// The tolerance bounds the distance between the points, not each axis by itself. A failure prints
// the actual point.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_LE(glm::length(actual - expected), tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST(CameraProjection, ScreenRaysAndWorldPointsRoundTrip) {
    World world;
    Camera& camera = world.CreateObject("Main Camera").AddComponent<Camera>();
    camera.fieldOfView = 50.0f;
    camera.GetTransform().SetPosition({1, 8, -6});
    camera.GetTransform().SetEulerAngles({40, 10, 0});
    ASSERT_EQ(Camera::Main(), &camera);

    const glm::mat4 viewProjection = camera.ProjectionMatrix(Camera::ScreenAspect()) * camera.ViewMatrix();
    // The centre, two opposite corners and an off-centre point of a 1080 x 1920 screen, so an
    // error in scale or offset on either axis shows up.
    for (const glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(0, 0), glm::vec2(1080, 1920), glm::vec2(100, 1700)}) {
        const Ray ray = camera.ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The distance of 7 is arbitrary: points ahead on one ray fall on the same pixel.
        const glm::vec3 world = ray.origin + ray.direction * 7.0f;
        const glm::vec3 back = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 0.05f);
        EXPECT_NEAR(back.y, screen.y, 0.05f);
        EXPECT_GT(back.z, 0.0f);

        // The renderer's matrices put the point at the same pixel.
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        // Maps -1..1 after the perspective divide to 0..1080, so 0 lands on 540.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * 1080.0f, screen.x, 0.05f);
        // Screen y grows downwards while clip y grows upwards, hence the flip: 1 is the top row,
        // pixel 0.
        EXPECT_NEAR((1.0f - clip.y / clip.w) * 0.5f * 1920.0f, screen.y, 0.05f);
    }

    Transform& pose = camera.GetTransform();
    const glm::vec3 ahead = camera.WorldToScreenPoint(pose.Position() + pose.Forward() * 10.0f);
    // The third component is the distance ahead in world units, not a 0..1 depth.
    ExpectNear(ahead, {540, 960, 10});
    // Right of the camera is right on screen, up is up.
    EXPECT_GT(camera.WorldToScreenPoint(pose.Position() + pose.Forward() * 10.0f + pose.Right()).x, 540.0f);
    EXPECT_LT(camera.WorldToScreenPoint(pose.Position() + pose.Forward() * 10.0f + pose.Up()).y, 960.0f);
    // A point behind the camera still gets a result, and its negative z is how a caller can tell.
    EXPECT_LT(camera.WorldToScreenPoint(pose.Position() - pose.Forward()).z, 0.0f);
}

TEST(CameraLookup, MainIsTheFirstEnabledSceneCameraUnderTheWidgets) {
    World world;
    Camera& window = world.CreateObject("Window").AddComponent<Camera>();
    window.overUi = true;
    Camera& second = world.CreateObject("Second").AddComponent<Camera>();
    Camera& first = world.CreateObject("First").AddComponent<Camera>();
    // Made last but moved to the front, so the lookup must follow scene order rather than creation
    // order.
    first.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    // The window camera now comes next in the scene, but its overUi flag makes Main pass over it.
    EXPECT_EQ(Camera::Main(), &second);
    // Disabled cameras are still in the scene; inactive or destroyed ones are not.
    EXPECT_EQ(Camera::InScene(), (std::vector<Camera*>{&first, &window, &second}));
    second.GetGameObject().SetActive(false);
    // No step follows, so the destroyed camera must drop out of the lookups at once, before its
    // memory is released.
    world.Destroy(window.GetGameObject());
    // Of the three, one is disabled, one inactive and one destroyed.
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::InScene(), std::vector<Camera*>{&first});
}

// Pins the computed x after the body stage and journals the stages it sees.
class PinX : public VirtualCameraExtension {
public:
    float x = 3.0f;
    std::vector<CameraStage> stages;

    void PostPipelineStage(VirtualCamera&, CameraStage stage, CameraState& state, float) override {
        // The journal is not cleared between frames, so compare it after a single one.
        stages.push_back(stage);
        // Changing the state at Body lets the later stages work from the pinned x.
        if (stage == CameraStage::Body) state.position.x = x;
    }
};

class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() {
        GameObject& main = world.CreateObject("Main Camera");
        camera = &main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
        // With cuts as the default, one frame is enough to show the live camera's exact pose.
        // Tests of blending replace this.
        brain->defaultBlend = {CameraBlend::Style::Cut, 0.0f};
    }

    // The active flag is set before the component is added, so a camera made inactive does not
    // count as activated. Cameras made active rank by the order of these calls.
    VirtualCamera& Make(const std::string& name, glm::vec3 at, bool active = true) {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(at);
        object.SetActive(active);
        return object.AddComponent<VirtualCamera>();
    }

    glm::vec3 Shown() const { return camera->GetTransform().Position(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }

    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, TheMostRecentlyActivatedActiveCameraIsLive) {
    VirtualCamera& lobby = Make("Lobby", {0, 5, 0});
    VirtualCamera& merge = Make("Merge", {0, 10, 0});
    VirtualCamera& rush = Make("Rush", {0, 20, 0}, false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &merge);
    ExpectNear(Shown(), {0, 10, 0});

    rush.GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &rush);
    rush.GetGameObject().SetActive(false);
    Frames(1);
    // With the latest gone, the choice falls back to the one activated before it, not to the first
    // in the scene.
    EXPECT_EQ(brain->ActiveVirtualCamera(), &merge);

    // Switching the lobby camera off and on again makes it the latest.
    lobby.GetGameObject().SetActive(false);
    lobby.GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &lobby);
    ExpectNear(Shown(), {0, 5, 0});

    // With none active the camera stays where it was.
    lobby.GetGameObject().SetActive(false);
    // Disabling the component takes a camera out of the choice just as deactivating its object
    // does.
    merge.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(Shown(), {0, 5, 0});
}

TEST_F(CameraRigTest, AStillCameraShowsTheSameViewEveryFrame) {
    // Poses of the game's own cameras among them: a view a rounding step off
    // every other frame makes surfaces close together fight.
    for (const glm::vec3 euler : {glm::vec3(50, 0, 0), glm::vec3(28, 0, 0), glm::vec3(45, 0, 0), glm::vec3(33, 71, 5)}) {
        VirtualCamera& still = Make("Still", {0, 11, -9});
        still.GetTransform().SetEulerAngles(euler);
        Frames(1);
        const glm::mat4 first = camera->ViewMatrix();
        for (int frame = 1; frame < 4; ++frame) {
            Frames(1);
            EXPECT_EQ(camera->ViewMatrix(), first) << euler.x << "," << euler.y << " frame " << frame;
        }
        world.Destroy(still.GetGameObject());
    }
}

TEST_F(CameraRigTest, BlendsOverItsTimeAndRestartsFromWhatIsShown) {
    brain->defaultBlend = {CameraBlend::Style::Linear, 1.0f};
    VirtualCamera& a = Make("A", {0, 0, 0});
    VirtualCamera& b = Make("B", {10, 0, 0}, false);
    a.fieldOfView = 40.0f;
    b.fieldOfView = 60.0f;
    Frames(1);
    ExpectNear(Shown(), {0, 0, 0});  // the first camera is cut to

    b.GetGameObject().SetActive(true);
    // Half of the one-second linear blend: x is halfway from 0 to 10, and the field of view
    // halfway from 40 to 60.
    Frames(30);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(Shown(), {5, 0, 0}, 1e-2f);
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-2f);

    // Back to A mid-way: the new blend starts where the view is, no jump.
    b.GetGameObject().SetActive(false);
    Frames(1);
    // The return trip starts at x = 5 and has covered 1/60 of its way, giving about 4.92. Starting
    // from B instead would show nearly 10.
    EXPECT_NEAR(Shown().x, 5.0f * (1.0f - 1.0f / 60.0f), 2e-2f);
    // Together with the frame above this fills the full second.
    Frames(59);
    ExpectNear(Shown(), {0, 0, 0}, 1e-3f);
    EXPECT_FALSE(brain->IsBlending());

    // A custom blend for one pair wins over the default.
    brain->customBlends.push_back({"A", "B", {CameraBlend::Style::Cut, 0.0f}});
    b.GetGameObject().SetActive(true);
    Frames(1);
    // The default linear blend would have moved x by only about 0.17 after one frame.
    ExpectNear(Shown(), {10, 0, 0});
}

TEST_F(CameraRigTest, FollowsItsTargetAndTheHookPinsTheBodyResult) {
    GameObject& target = world.CreateObject("Follow");
    VirtualCamera& rush = Make("Rush", {0, 0, 0});
    rush.follow = &target.GetTransform();
    rush.followOffset = {0, 6, -8};
    PinX& pin = rush.GetGameObject().AddComponent<PinX>();

    target.GetTransform().SetPosition({-1, 0, 4});
    Frames(1);
    // Target plus offset is (-1, 6, -4), and the extension replaces x with 3.
    ExpectNear(Shown(), {3, 6, -4});
    EXPECT_EQ(pin.stages, (std::vector<CameraStage>{CameraStage::Body, CameraStage::Aim, CameraStage::Noise,
                                                    CameraStage::Finalize}));

    target.GetTransform().SetPosition({2, 1, 20});
    Frames(1);
    ExpectNear(Shown(), {3, 7, 12});

    pin.SetEnabled(false);
    Frames(1);
    // With the extension off, x follows the target again: 2 + 0.
    ExpectNear(Shown(), {2, 7, 12});
}

TEST_F(CameraRigTest, DampingClosesTheGapOverItsTimeWithoutOvershoot) {
    GameObject& target = world.CreateObject("Follow");
    VirtualCamera& rush = Make("Rush", {0, 0, 0});
    rush.follow = &target.GetTransform();
    rush.followOffset = {0, 0, 0};
    // Damping is set per axis in seconds, so here only z lags.
    rush.damping = {0, 0, 0.5f};
    Frames(1);  // a camera just made live is placed without damping
    ExpectNear(Shown(), {0, 0, 0});

    target.GetTransform().SetPosition({4, 0, 10});
    Frames(1);
    EXPECT_NEAR(Shown().x, 4.0f, 1e-4f);  // undamped axis
    EXPECT_GT(Shown().z, 0.5f);
    // If every frame leaves the same share of the gap and 1% remains after 30 frames, each keeps
    // about 86%, which puts z near 1.4 after the first.
    EXPECT_LT(Shown().z, 2.0f);
    // With the frame above, 30 frames or 0.5 s have passed, leaving 0.1 of the 10 units.
    Frames(29);  // the damping time: 99% of the way
    EXPECT_NEAR(Shown().z, 9.9f, 1e-2f);
    Frames(120);
    EXPECT_LE(Shown().z, 10.0f);
    EXPECT_NEAR(Shown().z, 10.0f, 1e-3f);
}

// Runs one change to the cameras from inside a frame, before the rig steps.
class MidFrame : public Component {
public:
    std::function<void()> change;

protected:
    void Update() override {
        // The member is emptied before the call, so the change runs in one frame only, and may set
        // a new one for the next.
        if (change) std::exchange(change, nullptr)();
    }
};

TEST_F(CameraRigTest, CamerasAndBrainsChangedMidFrameCountFromThatFrame) {
    VirtualCamera& lobby = Make("Lobby", {0, 5, 0});
    VirtualCamera& rush = Make("Rush", {0, 20, 0}, false);
    MidFrame& during = world.CreateObject("Script").AddComponent<MidFrame>();
    Frames(1);
    ASSERT_EQ(brain->ActiveVirtualCamera(), &lobby);

    // The change runs in Update, and the brain chooses later in the same step, so one frame must
    // be enough.
    during.change = [&] { rush.GetGameObject().SetActive(true); };
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &rush);
    ExpectNear(Shown(), {0, 20, 0});

    during.change = [&] { rush.SetEnabled(false); };
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &lobby);
    // Done between frames, this makes Rush the latest activated camera again.
    rush.SetEnabled(true);

    // A camera destroyed this frame is already out of the choice.
    Frames(1);
    ASSERT_EQ(brain->ActiveVirtualCamera(), &rush);
    during.change = [&] { world.Destroy(rush.GetGameObject()); };
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &lobby);
    ExpectNear(Shown(), {0, 5, 0});

    // A replacement made mid-frame is live at once; a disabled brain holds the view.
    VirtualCamera* chest = nullptr;
    // `chest` is captured by reference and stays null until the step below has run the lambda.
    during.change = [&] { chest = &Make("Chest", {7, 0, 0}); };
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), chest);
    during.change = [&] { brain->SetEnabled(false); };
    chest->GetTransform().SetPosition({8, 0, 0});
    Frames(1);
    // The brain was switched off in Update, before its turn in that frame, so the move to x = 8 is
    // not shown.
    ExpectNear(Shown(), {7, 0, 0});
    brain->SetEnabled(true);
    Frames(1);
    ExpectNear(Shown(), {8, 0, 0});

    // A destroyed brain moves nothing; a new one takes over.
    world.Destroy(*brain);
    // `brain` points to a destroyed component from here on and must not be used again.
    chest->GetTransform().SetPosition({9, 0, 0});
    Frames(1);
    ExpectNear(Shown(), {8, 0, 0});
    camera->GetGameObject().AddComponent<CameraBrain>();
    Frames(1);
    // The new brain has no previous camera to blend from, so it cuts to the chest camera within
    // one frame.
    ExpectNear(Shown(), {9, 0, 0});
}

TEST_F(CameraRigTest, BrainsStepInSceneOrder) {
    // Two brains share one damped camera: the first in scene order moves it first.
    GameObject& target = world.CreateObject("Follow");
    VirtualCamera& rush = Make("Rush", {0, 0, 0});
    rush.follow = &target.GetTransform();
    rush.followOffset = {0, 0, 0};
    rush.damping = {0.5f, 0, 0};
    GameObject& second = world.CreateObject("Second Camera");
    // This object has a brain but no Camera; the brain's result is read from its transform.
    second.AddComponent<CameraBrain>().defaultBlend = {CameraBlend::Style::Cut, 0.0f};
    Frames(1);
    target.GetTransform().SetPosition({10, 0, 0});
    Frames(1);
    const float firstX = Shown().x;
    // The damped position belongs to the shared virtual camera. The first brain takes it part of
    // the way to 10, and the second continues from there in the same frame, ending further along.
    EXPECT_LT(firstX, second.GetTransform().Position().x);

    // Reordered, the other brain steps first.
    second.GetTransform().SetAsFirstSibling();
    // The order now comes from the scene again, so the lag changes sides without either brain
    // being recreated.
    Frames(1);
    EXPECT_LT(second.GetTransform().Position().x, Shown().x);
}

}  // namespace
}  // namespace engine
