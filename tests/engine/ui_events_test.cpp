/*
 * Feeds pointer events through Input into a stepped World and checks which object hears them. The
 * fixture puts a button on a screen canvas in front of a board that casts camera rays, so a press
 * can be seen to reach one or the other. Clicks are counted by a listener on the button, board
 * presses by the probe, and the order of handler calls by a journal of strings. Further tests
 * compare the raycast order with the draw order when canvases nest or have different sort orders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_draw_list.h"
#include "tests/engine/ui_test_support.h"

namespace engine {
namespace {

using namespace engine::testing;
using Action = PointerEvent::Action;

// Journals every pointer event it hears.
class Listener : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    // Keeps a reference, so the handlers append to the very vector that the test reads and clears.
    explicit Listener(std::vector<std::string>& journal) : _journal(journal) {}
    void OnPointerDown(PointerEventData&) override { _journal.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { _journal.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { _journal.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { _journal.push_back("begin"); }
    // The x is cut to a whole number, so a drag 30 pixels right of 540 reads "drag 570".
    void OnDrag(PointerEventData& event) override { _journal.push_back("drag " + std::to_string(int(event.position.x))); }
    void OnEndDrag(PointerEventData&) override { _journal.push_back("end"); }

private:
    std::vector<std::string>& _journal;
};

// The board's touch as the game reads it: a press that is not over UI casts
// a ray from the main camera at a unit sphere at the origin.
class BoardProbe : public Component {
public:
    int hits = 0;

protected:
    void Update() override {
        Input& input = GetWorld().System<Input>();
        if (!input.Pressed() || GetWorld().System<EventSystem>().IsPointerOverUi()) return;
        const Ray ray = Camera::Main()->ScreenPointToRay(input.Position());
        // Distance along the ray to its point nearest the origin, which holds for a direction of
        // unit length. The ray hits the sphere when that point lies within 1 of the origin.
        // Straight from (0, 0, -10) at the origin, along is 10 and the nearest point is the origin
        // itself.
        const float along = glm::dot(-ray.origin, ray.direction);
        if (glm::length(ray.origin + ray.direction * along) <= 1.0f) ++hits;
    }
};

class UiEvents : public ::testing::Test {
protected:
    UiEvents() {
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.AddComponent<Camera>();
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        board = &world.CreateObject("Board").AddComponent<BoardProbe>();

        canvas = &MakeCanvas(world, "Screen");
        // Centred by the default layout, the button covers x 440 to 640 and y 910 to 1010 on the
        // 1080 x 1920 screen. The offsets used in the tests are chosen against these edges.
        Image& image = MakeImage(world, "SpawnBtn", *canvas, {.sizeDelta = {200, 100}});
        button = &image.GetGameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }

    // Gives the event a frame of its own, so a test can look at the state between press, move and
    // release. Tap queues both ends of a press together instead.
    void Send(Action action, glm::vec2 at) {
        world.System<Input>().Enqueue({action, at});
        world.Step(kFrame);
    }

    World world;
    BoardProbe* board = nullptr;
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    const glm::vec2 centre{540, 960};
};

TEST_F(UiEvents, PressOnAButtonOverTheBoardReachesOnlyTheButton) {
    Tap(world, centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(board->hits, 0);

    // Screen y grows downwards: 960 + 120 = 1080 is past the button's lower edge at 1010.
    Tap(world, centre + glm::vec2(0, 120));  // below the button, still over the sphere
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(board->hits, 1);

    // A button that cannot be pressed still shields the board, and looks dimmed.
    button->SetInteractable(false);
    Tap(world, centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(board->hits, 1);
    const auto items = CollectUiDrawList(world);
    // The button's image is the one graphic in the scene, so a single item is drawn and it carries
    // the dimmed colour.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].color, button->disabledColor);
}

TEST_F(UiEvents, ReleaseOutsideTheButtonCancelsItsClick) {
    Send(Action::Down, centre);
    EXPECT_TRUE(button->IsPressed());
    // x becomes 840, well right of the button's edge at 640.
    Send(Action::Move, centre + glm::vec2(300, 0));
    Send(Action::Up, centre + glm::vec2(300, 0));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());

    // Sliding back over it before the release still clicks.
    Send(Action::Down, centre);
    Send(Action::Move, centre + glm::vec2(300, 0));
    Send(Action::Move, centre);
    Send(Action::Up, centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ReplacedListenersAreTheOnlyOnesCalled) {
    int replaced = 0;
    // This also drops the fixture's counting listener, which is why clicks stays 0 below.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { ++replaced; });
    Tap(world, centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(replaced, 1);
}

TEST_F(UiEvents, HandlersOnAnAncestorHearTheWidgetBelowAndDragsEndTheClick) {
    std::vector<std::string> journal;
    Image& panel = MakeImage(world, "Panel", *canvas, {.anchoredPosition = {0, 500}, .sizeDelta = {400, 400}});
    // With the panel out of raycasts, a ray can land on the icon alone. The icon has no handlers,
    // so events have to climb to the Listener on the panel.
    panel.raycastTarget = false;
    panel.GetGameObject().AddComponent<Listener>(journal);
    MakeImage(world, "Icon", panel.GetGameObject(), {.sizeDelta = {100, 100}});
    // The panel sits 500 above the middle, at y = 960 - 500 = 460, and the icon is centred in it,
    // covering x 490 to 590 and y 410 to 510.
    const glm::vec2 icon{540, 460};

    Tap(world, icon);
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "up", "click"}));

    journal.clear();
    Send(Action::Down, icon);
    Send(Action::Move, icon + glm::vec2(5, 0));  // under the drag threshold
    // The move that crosses the threshold gives both "begin" and the first "drag", with the
    // pointer's present position, 570. The 5 pixel move before it leaves no entry.
    Send(Action::Move, icon + glm::vec2(30, 0));
    Send(Action::Move, icon + glm::vec2(45, 0));
    Send(Action::Up, icon + glm::vec2(45, 0));
    // The same object takes press and drag, so the click still follows.
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "begin", "drag 570", "drag 585", "up", "click", "end"}));

    // Released off every widget: no click, but the drag still ends.
    journal.clear();
    Send(Action::Down, icon);
    // x = 620 is beyond the icon's edge at 590. It is still within the panel, but the panel takes
    // no rays, so the pointer is over no widget at release.
    Send(Action::Move, icon + glm::vec2(80, 0));
    Send(Action::Up, icon + glm::vec2(80, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "begin", "drag 620", "up", "end"}));

    journal.clear();
    Tap(world, {540, 560});  // on the panel, which catches no rays
    EXPECT_TRUE(journal.empty());
}

// Press and drag go to different objects here: the button on the item takes the press and the
// Listener on the list takes the drag. Once the drag begins the button is no longer pressed, so a
// release back over it does not click. The journal has no "down" or "up" because the nearer button
// took the press.
TEST_F(UiEvents, ADragTakenByAnAncestorEndsTheButtonPress) {
    std::vector<std::string> journal;
    Image& list = MakeImage(world, "List", *canvas, {.anchoredPosition = {0, 500}, .sizeDelta = {400, 400}});
    list.GetGameObject().AddComponent<Listener>(journal);
    Image& itemImage = MakeImage(world, "Item", list.GetGameObject(), {.sizeDelta = {300, 100}});
    Button& item = itemImage.GetGameObject().AddComponent<Button>();
    int itemClicks = 0;
    item.onClick.AddListener([&] { ++itemClicks; });
    const glm::vec2 at{540, 460};

    Send(Action::Down, at);
    EXPECT_TRUE(item.IsPressed());
    Send(Action::Move, at + glm::vec2(20, 0));
    EXPECT_FALSE(item.IsPressed());
    Send(Action::Up, at);
    EXPECT_EQ(itemClicks, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "drag 560", "end"}));

    // A plain tap afterwards clicks, so the cancelled press leaves nothing behind that blocks the
    // next one.
    Tap(world, at);
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(UiEvents, ANestedCanvasOverridingItsSortDrawsAndCatchesOnTop) {
    GameObject& nested = world.CreateObject("Nested", &canvas->GetTransform());
    Place(nested, {.sizeDelta = {1080, 1920}});
    Canvas& nestedCanvas = nested.AddComponent<Canvas>();
    // The order of 5 has no effect until overrideSorting is set further down.
    nestedCanvas.sortingOrder = 5;
    MakeImage(world, "Inner", nested, {.sizeDelta = {50, 50}}).sprite = "inner";
    MakeImage(world, "Later", *canvas, {.sizeDelta = {50, 50}}).sprite = "later";

    // Both lambdas look afresh at each call. The topmost raycast hit comes first in its list,
    // while the topmost drawn item comes last in the draw list.
    auto top = [&] { return world.System<EventSystem>().RaycastAll(centre).front().gameObject->Name(); };
    auto lastDrawn = [&] { return CollectUiDrawList(world).back().sprite; };
    EXPECT_EQ(top(), "Later");  // without an override it draws in hierarchy order
    EXPECT_EQ(lastDrawn(), "later");
    nestedCanvas.overrideSorting = true;
    EXPECT_EQ(top(), "Inner");
    EXPECT_EQ(lastDrawn(), "inner");
}

TEST_F(UiEvents, RaycastListsEveryTargetTopmostFirstAcrossSortOrders) {
    GameObject& popup = MakeCanvas(world, "Popup", 10);
    Image& backdrop = MakeImage(world, "Backdrop", popup, {.sizeDelta = {1080, 1920}});
    backdrop.color.a = 0;  // invisible, still catches the pointer
    Image& label = MakeImage(world, "Label", popup, {.sizeDelta = {50, 50}});
    // Passive and Hidden lie over the centre as well and come later in the hierarchy than Label,
    // so they would head the list if they counted.
    MakeImage(world, "Passive", popup, {.sizeDelta = {50, 50}}).raycastTarget = false;
    GameObject& hidden = MakeImage(world, "Hidden", popup, {.sizeDelta = {50, 50}}).GetGameObject();
    hidden.SetActive(false);

    auto names = [&](glm::vec2 at) {
        std::vector<std::string> found;
        for (const RaycastResult& hit : world.System<EventSystem>().RaycastAll(at)) {
            found.push_back(hit.gameObject->Name());
        }
        return found;
    };
    EXPECT_EQ(names(centre), (std::vector<std::string>{"Label", "Backdrop", "SpawnBtn"}));
    // The corner is outside the small widgets and the button, which leaves the full-screen
    // backdrop.
    EXPECT_EQ(names({10, 10}), (std::vector<std::string>{"Backdrop"}));

    std::vector<RaycastResult> own;
    // Asked directly, a raycaster reports hits on its own canvas, so the popup above does not
    // appear although it covers the same point.
    canvas->GetComponent<GraphicRaycaster>()->Raycast(centre, own);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].gameObject->Name(), "SpawnBtn");

    // The popup's backdrop keeps the press from the button under it.
    Tap(world, centre);
    EXPECT_EQ(clicks, 0);
    label.GetGameObject().SetActive(false);
    popup.SetActive(false);
    Tap(world, centre);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
