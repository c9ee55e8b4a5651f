#include "game/ui/ui_game_scene.h"

#include <string>

#include "engine/input/input.h"
#include "engine/resource/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "game/board/unit_manager.h"
#include "game/core/define.h"
#include "game/core/sound.h"
#include "game/core/managers.h"
#include "game/data/data_manager.h"
#include "game/flow/game_manager.h"

namespace game {
namespace {

int SpawnPrice() {
    const GameManager* flow = Managers::Game();
    return Define::GetSpawnPrice(flow != nullptr ? flow->SpawnLevel : 0);
}

engine::RectTransform& Rect(engine::GameObject& go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = go.GetOrAddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::Text& Label(engine::GameObject& parent, const char* name, const char* text, float size,
                    glm::vec2 position, glm::vec2 box) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent.GetTransform());
    Rect(go, {0.5f, 0.5f}, position, box);
    auto& label = go.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.raycastTarget = false;
    return label;
}

engine::GameObject& PanelButton(engine::GameObject& parent, const char* name, glm::vec2 position,
                                glm::vec2 size, glm::vec4 color) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent.GetTransform());
    Rect(go, {0.5f, 0.0f}, position, size);
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = "RoundedPanel";
    image.color = color;
    go.AddComponent<engine::Button>();
    return go;
}

void BuildScreen(engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    root.AddComponent<engine::GraphicRaycaster>();

    // Coin counter, top centre.
    engine::GameObject& coins = engine::GameObject::Create("CoinPanel", &root.GetTransform());
    Rect(coins, {0.5f, 1.0f}, {0.0f, -120.0f}, {380.0f, 120.0f});
    auto& panel = coins.AddComponent<engine::Image>();
    panel.sprite = "RoundedPanel";
    panel.color = {0.12f, 0.14f, 0.22f, 0.75f};
    engine::GameObject& icon = engine::GameObject::Create("MainCoinIcon", &coins.GetTransform());
    Rect(icon, {0.5f, 0.5f}, {-120.0f, 0.0f}, {90.0f, 90.0f});
    icon.AddComponent<engine::Image>().sprite = "Coin";
    Label(coins, "CoinText", "0", 64.0f, {40.0f, 0.0f}, {240.0f, 100.0f});

    // The purchase, with its price under the caption.
    engine::GameObject& spawn =
        PanelButton(root, "SpawnBtn", {0.0f, 430.0f}, {440.0f, 190.0f}, {0.98f, 0.74f, 0.18f, 1.0f});
    Label(spawn, "SpawnCaption", "BUY", 60.0f, {0.0f, 38.0f}, {400.0f, 80.0f}).color = {0.25f, 0.15f, 0.05f, 1.0f};
    engine::GameObject& priceIcon = engine::GameObject::Create("PriceIcon", &spawn.GetTransform());
    Rect(priceIcon, {0.5f, 0.5f}, {-60.0f, -40.0f}, {60.0f, 60.0f});
    auto& priceImage = priceIcon.AddComponent<engine::Image>();
    priceImage.sprite = "Coin";
    priceImage.raycastTarget = false;
    Label(spawn, "SpawnPriceText", "50", 56.0f, {30.0f, -40.0f}, {200.0f, 70.0f}).color = {0.25f, 0.15f, 0.05f, 1.0f};

    // The run's start, hidden until the merge phase shows it.
    engine::GameObject& start =
        PanelButton(root, "StartBtn", {0.0f, 200.0f}, {560.0f, 160.0f}, {0.3f, 0.78f, 0.36f, 1.0f});
    Label(start, "StartCaption", "START", 72.0f, {0.0f, 0.0f}, {520.0f, 140.0f});
    start.SetActive(false);
    spawn.SetActive(false);

    // The lobby's way to the board; the scene starts in the lobby.
    engine::GameObject& play =
        PanelButton(root, "PlayBtn", {0.0f, 300.0f}, {560.0f, 200.0f}, {0.3f, 0.62f, 0.95f, 1.0f});
    Label(play, "PlayCaption", "PLAY", 84.0f, {0.0f, 0.0f}, {520.0f, 180.0f});
    root.AddComponent<UI_GameScene>();
}

}  // namespace

void RegisterGameSceneTemplate() {
    engine::Resources::RegisterTemplate({.name = std::string(UI_GameScene::TemplateName), .poolable = false, .build = BuildScreen});
}

void UI_GameScene::Init() {
    UI_Scene::Init();
    Bind<engine::Image, Images>();
    Bind<engine::Button, Buttons>();
    Bind<engine::Text, Texts>();
    if (GameManager* flow = Managers::Game()) flow->SetGameScene(*this);
}

void UI_GameScene::Start() {
    RefreshCoinText(Managers::Data().GetCoin());
    RefreshSpawnBtnPriceText();
    CheckEnoughCoin();
    if (engine::Button* spawn = GetButton(Buttons::SpawnBtn)) {
        Extension::AddButtonEvent(*spawn, [] {
            if (UnitManager* roster = Managers::UnitMan()) roster->RandomSpawnUnit(-1);
        });
    }
    if (engine::Button* play = GetButton(Buttons::PlayBtn)) {
        Extension::AddButtonEvent(*play, [this] {
            Managers::Sound().Play("Click", 1.0f);
            CloseLobbyUI();
        });
    }
}

void UI_GameScene::RefreshCoinText(int coin) {
    if (engine::Text* text = GetText(Texts::CoinText)) text->text = std::to_string(coin);
}

void UI_GameScene::RefreshSpawnBtnPriceText() {
    if (engine::Text* text = GetText(Texts::SpawnPriceText)) text->text = std::to_string(SpawnPrice());
}

void UI_GameScene::CheckEnoughCoin() {
    if (engine::Button* spawn = GetButton(Buttons::SpawnBtn)) {
        spawn->SetInteractable(Managers::Data().GetCoin() >= SpawnPrice());
    }
    RefreshSpawnBtnPriceText();
}

bool UI_GameScene::IsUITouch() const {
    _results.clear();
    auto* raycaster = GetComponent<engine::GraphicRaycaster>();
    if (raycaster == nullptr) return true;
    raycaster->Raycast(engine::Input::Current().Position(), _results);
    const bool free = _results.empty();
    _results.clear();
    return free;
}

void UI_GameScene::CloseLobbyUI() {
    if (engine::Button* play = GetButton(Buttons::PlayBtn)) play->GetGameObject().SetActive(false);
    if (GameManager* flow = Managers::Game()) flow->MergeCamTransition();
    StartRoutine(StartStageLater());
}

engine::Routine UI_GameScene::StartStageLater() {
    co_await Util::WaitGet(GameManager::kStageSettingDelay);
    if (GameManager* flow = Managers::Game()) flow->StartStageSetting();
}

void UI_GameScene::ShowMergeUI() {
    CheckEnoughCoin();
    if (engine::Button* start = GetButton(Buttons::StartBtn)) start->GetGameObject().SetActive(true);
    if (engine::Button* spawn = GetButton(Buttons::SpawnBtn)) spawn->GetGameObject().SetActive(true);
}

}  // namespace game
