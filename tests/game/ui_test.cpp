/*
 * Checks the UI layer on small made-up screens and popups: binding by name, drawing order,
 * closing, animations, scene changes and button handlers. The fixture registers two templates,
 * Managers::UI() builds objects from them under its root and keeps the open popups as a stack, and
 * the tests read that stack, the canvases and the log. Popups share one running order, so the
 * sequence of opening and closing decides the numbers a test expects. Destroyed objects are
 * watched through Ref, which turns false when its object is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resource/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/ui.h"
#include "game/game.h"
#include "game_fixture.h"

namespace game {
namespace {

using testing_support::GameTest;

// Each enum member doubles as the name of the object to bind. CloseBtn is listed although the
// template builds no such object, which gives the binding its one expected miss.
class TestScreen : public UI_Scene {
public:
    static constexpr std::string_view TemplateName = "UI_TestScreen";

    UI_ENUM(Texts, Title, Score)
    UI_ENUM(Buttons, OkBtn, CloseBtn)
    UI_ENUM(GameObjects, Panel, UI_TestScreen)

    void Init() override {
        UI_Scene::Init();
        Bind<engine::Text, Texts>();
        Bind<engine::Button, Buttons>();
        Bind<engine::GameObject, GameObjects>();
        // Binding the same type again is refused and returns false; the earlier bindings stay
        // usable.
        secondBind = Bind<engine::Text, Texts>();
    }

    // Starts as true, so finding false proves that the second Bind ran and was refused.
    bool secondBind = true;
};

class TestPopup : public UI_Popup {};

// Needs a popup that already has its Canvas, as the result of the lookup is used unchecked.
int OrderOf(UI_Popup* popup) { return popup->GetComponent<engine::Canvas>()->sortingOrder; }

class UiTest : public GameTest {
protected:
    UiTest() {
        engine::Resources::RegisterTemplate({
            .name = "UI_TestScreen",
            .poolable = false,
            .build =
                [](engine::GameObject& root) {
                    engine::Transform* tr = &root.GetTransform();
                    engine::GameObject::Create("Title", tr).AddComponent<engine::Text>();
                    engine::GameObject& panel = engine::GameObject::Create("Panel", tr);
                    panel.SetActive(false);
                    // Found below an inactive object, and only the one with a Text.
                    engine::GameObject::Create("Score", &panel.GetTransform());
                    engine::GameObject::Create("Score", &panel.GetTransform())
                        .AddComponent<engine::Text>();
                    engine::GameObject::Create("OkBtn", tr).AddComponent<engine::Button>();
                    // Only the screen's template carries a scaler. A popup opened later is
                    // expected to end up with these same settings.
                    auto& scaler = root.AddComponent<engine::CanvasScaler>();
                    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
                    scaler.matchWidthOrHeight = 0.5f;
                },
        });
        engine::Resources::RegisterTemplate({
            .name = "TestPopup",
            .poolable = false,
            .build = [](engine::GameObject& root) {
                // The popup template builds only a panel, so the canvas, raycaster and scaler
                // found on a popup were added while showing it.
                engine::GameObject::Create("Panel", &root.GetTransform());
            },
        });
    }

    TestPopup* Open() { return Managers::UI().ShowPopupUI<TestPopup>("TestPopup"); }
};

TEST_F(UiTest, AScreenBindsByMemberNameAndLogsEachMissOnce) {
    TestScreen* screen = Managers::UI().ShowSceneUI<TestScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Managers::UI().SceneUI(), screen);
    EXPECT_EQ(screen->GetTransform().Parent(), &Managers::UI().Root().GetTransform());
    EXPECT_EQ(screen->GetComponent<engine::Canvas>()->sortingOrder, 0);

    ASSERT_NE(screen->GetText(TestScreen::Texts::Title), nullptr);
    engine::Text* score = screen->GetText(TestScreen::Texts::Score);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->GetGameObject().Name(), "Score");
    EXPECT_NE(screen->GetButton(TestScreen::Buttons::OkBtn), nullptr);
    EXPECT_EQ(screen->GetButton(TestScreen::Buttons::CloseBtn), nullptr);
    // A member named like the screen binds to the screen's own object, not just to something below
    // it.
    EXPECT_EQ(screen->GetObject(TestScreen::GameObjects::UI_TestScreen), &screen->GetGameObject());
    EXPECT_NE(screen->GetObject(TestScreen::GameObjects::Panel), nullptr);
    EXPECT_EQ(screen->GetImage(TestScreen::Buttons::OkBtn), nullptr);  // no images were bound

    EXPECT_EQ(CountLog("Failed to bind(CloseBtn)"), 1);
    // The shorter text matches a miss of any name, so a total of 1 means CloseBtn was the only
    // one.
    EXPECT_EQ(CountLog("Failed to bind("), 1);
    EXPECT_FALSE(screen->secondBind);
}

TEST_F(UiTest, PopupsDrawAboveEachOtherAndAClosedOrderIsReused) {
    TestScreen* screen = Managers::UI().ShowSceneUI<TestScreen>();
    TestPopup* first = Open();
    TestPopup* second = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Popup orders begin at 10, which keeps them above the screen's 0.
    EXPECT_EQ(OrderOf(first), 10);
    EXPECT_EQ(OrderOf(second), 11);
    EXPECT_NE(second->GetComponent<engine::GraphicRaycaster>(), nullptr);
    auto* scaler = second->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
    (void)screen;

    // Closes the top popup and frees order 11, which the next one takes while the first keeps 10.
    Managers::UI().ClosePopupUI();
    TestPopup* third = Open();
    EXPECT_EQ(OrderOf(third), 11);
    EXPECT_EQ(Managers::UI().Popups(), (std::vector<UI_Popup*>{first, third}));
    // Two plain strings in braces make a JSON array here, not a key and its value.
    EXPECT_EQ(GameStateFields().at("Popups")(), (nlohmann::json{"TestPopup", "TestPopup"}));
}

TEST_F(UiTest, OnlyTheTopmostPopupCloses) {
    TestPopup* first = Open();
    TestPopup* second = Open();
    // The first popup is covered by the second, so the request is logged and both stay open.
    first->ClosePopupUI();
    EXPECT_EQ(CountLog("Close Popup Failed!"), 1);
    EXPECT_EQ(Managers::UI().Popups().size(), 2u);

    engine::Ref<engine::GameObject> top = &second->GetGameObject();
    second->ClosePopupUI();
    // The closed object is checked after a frame has run, not straight after the call.
    Step();
    EXPECT_FALSE(top);
    EXPECT_EQ(Managers::UI().Popups(), (std::vector<UI_Popup*>{first}));
    EXPECT_EQ(Managers::UI().NextOrder(), 11);
}

TEST_F(UiTest, PopupAnimationsIgnoreARequestWhileRunningUnlessForced) {
    TestPopup* popup = Open();
    // The panel is the only child the template builds, so index 0 reaches it.
    engine::Transform& panel = *popup->GetTransform().GetChild(0);
    world.Time().timeScale = 0.0f;  // popups animate while the game is paused

    popup->OpenPop(panel);
    StepSeconds(0.4f);
    EXPECT_FALSE(popup->IsTransition());
    EXPECT_EQ(panel.LocalScale(), glm::vec3(1.0f));

    bool closedAction = false;
    popup->ClosePop(panel, [&] { closedAction = true; });
    StepSeconds(0.1f);
    bool opened = false;
    popup->OpenPop(panel, [&] { opened = true; });  // ignored: the close runs
    StepSeconds(0.1f);
    // At 0.2 s into the close the panel is still shrinking, which shows that the ignored open did
    // not take over.
    EXPECT_LT(panel.LocalScale().x, 1.0f);
    EXPECT_TRUE(popup->IsTransition());

    // A forced open takes over at once: the scale drops to 0 in the same call and then grows to 1.
    // The interrupted close loses its callback, so closedAction stays false.
    popup->OpenPop(panel, [&] { opened = true; }, true);
    EXPECT_EQ(panel.LocalScale(), glm::vec3(0.0f));
    StepSeconds(0.4f);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(closedAction);
    EXPECT_EQ(panel.LocalScale(), glm::vec3(1.0f));

    engine::Ref<engine::GameObject> ref = &popup->GetGameObject();
    // Nothing is running now, so the close needs no force. When it finishes it calls the action,
    // destroys the popup and takes it off the stack.
    popup->ClosePop(panel, [&] { closedAction = true; });
    StepSeconds(0.4f);
    EXPECT_TRUE(closedAction);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Managers::UI().Popups().empty());
}

TEST_F(UiTest, ASceneChangeTakesTheRootAndItsPopupsAndTheirOrders) {
    Open();
    Open();
    // The root is held by Ref because the scene change destroys it; a plain pointer could not be
    // tested afterwards.
    engine::Ref<engine::GameObject> oldRoot = &Managers::UI().Root();
    world.LoadScene("Game");
    Step();
    EXPECT_FALSE(oldRoot);
    EXPECT_TRUE(Managers::UI().Popups().empty());
    // Opening a popup after the change goes under a new root, and numbering starts again at 10
    // rather than going on to 12.
    TestPopup* popup = Open();
    EXPECT_EQ(OrderOf(popup), 10);
    EXPECT_EQ(popup->GetTransform().Parent(), &Managers::UI().Root().GetTransform());
    EXPECT_EQ(Managers::UI().Root().Name(), "@UI_Root");
}

TEST_F(UiTest, AButtonKeepsOnlyTheLastHandler) {
    engine::Button& button = world.CreateObject("Btn").AddComponent<engine::Button>();
    std::vector<int> clicks;
    Extension::AddButtonEvent(button, [&] { clicks.push_back(1); });
    // The second call replaces the first handler, so one click adds only the 2.
    Extension::AddButtonEvent(button, [&] { clicks.push_back(2); });
    button.onClick.Invoke();
    EXPECT_EQ(clicks, std::vector<int>{2});
}

}  // namespace
}  // namespace game
