/*
 * Fills, shows and hides the widgets of the game scene and turns button presses into calls on
 * GameManager, DataManager and the lifecycle hooks. Init binds the widgets by enum value and
 * records the sprite and rest positions that later methods go back to, so it has to run before
 * Start, which fills the texts, wires the buttons and attaches the preview units. The lobby and
 * merge groups are switched by paired show and close methods. Setters test each widget they look
 * up for null, so an absent one is skipped.
 */
#include "game/ui/ui_game_scene.h"

#include <string>
#include <utility>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/units/window_unit.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/sound.h"
#include "game/data/data_manager.h"
#include "game/data/pref_keys.h"
#include "game/flow/game_manager.h"
#include "game/flow/lifecycle_hooks.h"
#include "game/data/temp_item_manager.h"
#include "game/ui/screen_spot.h"
#include "game/ui/ui_starter_pack.h"

namespace game {
namespace {

// Seconds between MergeCamTransition and StartStageSetting in CloseLobbyUI.
constexpr float kStageSettingDelay = 0.6f;
// A refused start: the button shakes sideways for 0.48 s; the hint stays 1.6 s.
constexpr float kStartShakeReach = 28.0f;
// Length of one yoyo leg: 8 legs of 0.06 s make the 0.48 s.
constexpr float kStartShakeStep = 0.06f;
// Keep this even. Odd legs go out and even legs come back, so 8 legs end at the rest position,
// while 7 would leave the button 28 units to the side.
constexpr int kStartShakeSteps = 8;
constexpr float kStartHintSeconds = 1.6f;

void Click() { Managers::Sound().Play("Click", 1.0f); }

}  // namespace

void UI_GameScene::Init() {
    UI_Scene::Init();
    _gr = GetComponent<engine::GraphicRaycaster>();
    if (GameManager* flow = Managers::Game()) flow->SetGameScene(*this);

    Bind<engine::Image, Images>();
    Bind<engine::Button, Buttons>();
    Bind<engine::Text, Texts>();

    // Remembered while the image still has its first sprite, so SetNormalStageGoal can put it back
    // after a change.
    if (engine::Image* goal = GetImage(Images::GoalImage)) _boxGoalSprite = goal->sprite;
    engine::Image* bar = GetImage(Images::RVBar);
    const engine::Transform* barTransform = bar != nullptr ? &bar->GetTransform() : nullptr;
    // The first two children of the bar mark the ends of the roulette. Without the bar or a child,
    // the pivot keeps its default of 0.
    if (auto* left = Util::ChildComponent<engine::RectTransform>(barTransform, 0)) {
        _rouletteLeftPivot = left->AnchoredPosition().x;
    }
    if (auto* right = Util::ChildComponent<engine::RectTransform>(barTransform, 1)) {
        _rouletteRightPivot = right->AnchoredPosition().x;
    }
    if (engine::Image* arrow = GetImage(Images::RVArrow)) {
        const glm::vec2 at = arrow->Rect().AnchoredPosition();
        _arrowStartPos = {at.x, at.y, 0.0f};
    }
    // The rest position is read once, before any shake. Reading it at the time of a press could
    // pick up a button that is halfway through a shake.
    if (engine::Button* start = GetButton(Buttons::StartBtn)) {
        _startBtnRestX = start->GetGameObject().GetOrAddComponent<engine::RectTransform>().AnchoredPosition().x;
    }
}

void UI_GameScene::Start() {
    RefreshCoinText(Managers::Data().GetCoin());
    RefreshSpawnBtnPriceText();
    CheckEnoughCoin();
    WireButtons();
    SetStageText();
    // Only ever switches the button on; with no running offer it keeps the state it already has.
    if (StarterPackOfferRuns()) SetActive(Buttons::StarterPackBtn, true);
    if (GameManager* flow = Managers::Game()) AttachSpot(flow->SpawnPreview(), "SpawnUnitSpot");
    if (TempItemManager* reserve = Managers::TempItem()) AttachSpot(reserve->PreviewUnit(), "TempUnitSpot");
}

// Puts a ScreenSpot on the unit, not on the widget, and points it at the named spot below this
// screen. A second call for the same unit reuses its ScreenSpot and only replaces the target and
// the covered test. Without a unit or a spot nothing is attached.
void UI_GameScene::AttachSpot(engine::Component* unit, std::string_view spotName) {
    auto* spot = Util::FindChild<engine::RectTransform>(&GetGameObject(), spotName, true);
    if (unit == nullptr || spot == nullptr) return;
    ScreenSpot& placement = unit->GetGameObject().GetOrAddComponent<ScreenSpot>();
    placement.widget = spot;
    placement.covered = [this] { return IsCovered(); };
}

// Covered means one of this screen's own panels is active or the UI manager has a popup; the two
// are tracked separately, so both are asked.
bool UI_GameScene::IsCovered() const { return !OpenPanels().empty() || !Managers::UI().Popups().empty(); }

bool UI_GameScene::StarterPackOfferRuns() const {
    const GameManager* flow = Managers::Game();
    return flow != nullptr && flow->StarterPackOfferRuns();
}

std::vector<std::string> UI_GameScene::OpenPanels() const {
    std::vector<std::string> open;
    // Bottom to top in drawing order, so the last name returned is the topmost panel. BackButton
    // walks the other way and must be kept in step with this list.
    for (Images panel : {Images::BossPopup, Images::ClearPanel, Images::NewLevelPopup, Images::SettingPopup}) {
        const engine::Image* image = GetImage(panel);
        if (image != nullptr && image->GetGameObject().ActiveInHierarchy()) open.push_back(image->GetGameObject().Name());
    }
    return open;
}

engine::Button* UI_GameScene::BackButton() const {
    // Top first, as OpenPanels draws them.
    const std::pair<Images, Buttons> closes[] = {{Images::SettingPopup, Buttons::SettingExitBtn},
                                                 {Images::NewLevelPopup, Buttons::NewLevelNTBtn}};
    // An open panel whose close button is not shown does not end the search; the loop goes on to
    // the panel below. With only the new-level popup open and its button still hidden, the result
    // is null.
    for (const auto& [panel, close] : closes) {
        const engine::Image* image = GetImage(panel);
        if (image == nullptr || !image->GetGameObject().ActiveInHierarchy()) continue;
        if (engine::Button* button = IfShown(GetButton(close))) return button;
    }
    return nullptr;
}

void UI_GameScene::SetActive(Images image, bool active) {
    if (engine::Image* widget = GetImage(image)) widget->GetGameObject().SetActive(active);
}

void UI_GameScene::SetActive(Buttons button, bool active) {
    if (engine::Button* widget = GetButton(button)) widget->GetGameObject().SetActive(active);
}

void UI_GameScene::SetActive(Texts text, bool active) {
    if (engine::Text* widget = GetText(text)) widget->GetGameObject().SetActive(active);
}

// Adds the press handlers and brings the two settings knobs in line with the stored state. The
// handlers capture the GameManager found here, which may be null, so each one that uses it tests
// it first. Each call adds handlers again, so a second call would make one press act twice.
void UI_GameScene::WireButtons() {
    GameManager* flow = Managers::Game();
    auto wire = [this](Buttons name, std::function<void()> action) {
        if (engine::Button* button = GetButton(name)) Extension::AddButtonEvent(*button, std::move(action));
    };
    wire(Buttons::StartBtn, [flow] {
        if (flow != nullptr) flow->StartGame();
    });
    wire(Buttons::SpawnBtn, [] { lifecycle::BuyUnit(); });
    wire(Buttons::NextBtn, [this, flow] {
        Click();
        // The roulette stops first, then the coins are paid and saved. NextStage comes last, so
        // the stage's coin value is read before the flow moves on.
        StopRoulette();
        GetCoinEffect(10);
        DataManager& data = Managers::Data();
        data.AddCoin(flow != nullptr ? flow->GetStageCoinValue() : 0);
        data.SaveCoinData();
        if (flow != nullptr) flow->NextStage();
    });
    wire(Buttons::NewLevelNTBtn, [this] {
        Click();
        CloseNewLevelPopup();
    });
    wire(Buttons::NewLevelNormalGetBtn, [this] {
        Click();
        CloseNewLevelPopup();
    });
    wire(Buttons::NewLevelRVBtn, [this] { lifecycle::ShowRewarded([this] { GetNewLevelRV(); }); });
    wire(Buttons::RouletteRVBtn, [this] {
        // Stops at the press, before the video, and not in the reward callback, so the roulette
        // does not run on behind the video.
        StopRoulette();
        lifecycle::ShowRewarded([this] { GetRouletteRV(); });
    });
    wire(Buttons::SettingBtn, [this] {
        Click();
        ShowSettingPopup();
    });
    wire(Buttons::SettingExitBtn, [this] {
        Click();
        CloseSettingPopup();
    });
    wire(Buttons::HapticButton, [this, flow] {
        Click();
        // Passes the current state, not the wanted one: OnOffHaptic flips whatever it is given.
        if (flow != nullptr) OnOffHaptic(flow->IsOnHaptic);
    });
    wire(Buttons::AudioButton, [this, flow] {
        Click();
        if (flow != nullptr) OnOffAudio(flow->IsOnAudio);
    });
    // The knobs start in their on place; a switch stored off moves there.
    if (flow != nullptr && !flow->IsOnHaptic) OnOffHaptic(true);
    // Passing true for a switch that is already off looks inverted, but it means "was on, turn
    // off": it stores 1 again, moves the knob to -71 and leaves the setting false.
    if (flow != nullptr && !flow->IsOnAudio) OnOffAudio(true);
    wire(Buttons::PlayBtn, [this] {
        Click();
        CloseLobbyUI();
    });
    wire(Buttons::StarterPackBtn, [this] {
        Click();
        OpenStarterPack();
    });
    wire(Buttons::LobbyBtn, [this, flow] {
        Click();
        if (flow != nullptr) flow->NextStage();
        CloseInGameUI();
    });
}

// The result is the reverse of what the name suggests: true means the raycast hit no widget at the
// pointer, so the touch is free for the board. Without a raycaster the list stays empty and the
// answer is also true.
bool UI_GameScene::IsUITouch() const {
    _results.clear();
    if (engine::GraphicRaycaster* raycaster = _gr.Get()) {
        raycaster->Raycast(engine::Input::Current().Position(), _results);
    }
    const bool free = _results.empty();
    // The list is a member so its storage is reused between calls; emptying it keeps no hits from
    // the last touch.
    _results.clear();
    return free;
}

// Shows the number it is given and does not touch the spawn button, whose state CheckEnoughCoin
// sets.
void UI_GameScene::RefreshCoinText(int coin) {
    if (engine::Text* text = GetText(Texts::CoinText)) text->text = std::to_string(coin);
}

void UI_GameScene::RefreshSpawnBtnPriceText() {
    const GameManager* flow = Managers::Game();
    if (engine::Text* text = GetText(Texts::SpawnPriceText); text != nullptr && flow != nullptr) {
        text->text = std::to_string(Define::GetSpawnPrice(flow->SpawnLevel));
    }
}

void UI_GameScene::CheckEnoughCoin() {
    const GameManager* flow = Managers::Game();
    engine::Button* button = GetButton(Buttons::SpawnBtn);
    if (button == nullptr || flow == nullptr) return;
    // Having exactly the price is enough: 50 coins against a price of 50 leaves the button
    // enabled.
    button->SetInteractable(Managers::Data().GetCoin() >= Define::GetSpawnPrice(flow->SpawnLevel));
}

void UI_GameScene::RefreshSpawnCount() {
    const GameManager* flow = Managers::Game();
    if (flow == nullptr) return;
    const int target = Define::GetTargetSpawnCount(flow->SpawnLevel);
    if (engine::Text* text = GetText(Texts::SpawnCountText)) {
        text->text = std::to_string(flow->SpawnCount) + "/" + std::to_string(target);
    }
    // SpawnLevel counts from 0 and is shown from 1, so level 0 reads "Lv1".
    if (engine::Text* text = GetText(Texts::SpawnLevelText)) text->text = "Lv" + std::to_string(flow->SpawnLevel + 1);
    if (engine::Image* gauge = GetImage(Images::SpawnFillGauge)) {
        // Both counts are cast because integer division would leave the gauge at 0 until the
        // target is reached; 3 of 4 gives 0.75.
        gauge->fillAmount = static_cast<float>(flow->SpawnCount) / static_cast<float>(target);
    }
}

void UI_GameScene::SetStageText() {
    const GameManager* flow = Managers::Game();
    const int level = flow != nullptr ? flow->Level : 0;
    // Level counts from 0 and the centre shows the current stage. Level 0 gives an empty left
    // text, then 1 and 2; level 4 gives 4, 5 and 6.
    if (engine::Text* text = GetText(Texts::LeftStageText)) text->text = level == 0 ? "" : std::to_string(level);
    if (engine::Text* text = GetText(Texts::CenterStageText)) text->text = std::to_string(level + 1);
    if (engine::Text* text = GetText(Texts::RightStageText)) text->text = std::to_string(level + 2);
}

void UI_GameScene::SetCrossPromotionShown(bool shown) {
    // Gone when its list had nothing to show.
    if (engine::GameObject* button = Util::FindChild(&GetGameObject(), "CPButton", true)) button->SetActive(shown);
}

void UI_GameScene::ShowLobbyUI() {
    CamTransitionUI(true);
    SetStageText();
    SetActive(Images::Stage, true);
    SetActive(Buttons::PlayBtn, true);
    if (StarterPackOfferRuns()) SetActive(Buttons::StarterPackBtn, true);
    SetCrossPromotionShown(true);
}

// Hides the lobby widgets even without a GameManager; only the camera move and the stage setup
// depend on it.
void UI_GameScene::CloseLobbyUI() {
    CamTransitionUI(false);
    SetActive(Images::Stage, false);
    SetActive(Buttons::PlayBtn, false);
    SetActive(Buttons::StarterPackBtn, false);
    SetCrossPromotionShown(false);
    GameManager* flow = Managers::Game();
    if (flow == nullptr) return;
    flow->MergeCamTransition();
    // The manager is passed as a parameter, not captured, because a coroutine copies its
    // parameters into its own frame, while captures live in the lambda object, which may be gone
    // when the routine resumes after the delay.
    StartRoutine([](GameManager* manager) -> engine::Routine {
        co_await Util::WaitGet(kStageSettingDelay);
        manager->StartStageSetting();
    }(flow));
}

void UI_GameScene::ShowMergeUI() {
    CheckEnoughCoin();
    RefreshSpawnCount();
    SetActive(Images::GoalBG, true);
    SetActive(Buttons::StartBtn, true);
    SetActive(Buttons::SpawnBtn, true);
    const GameManager* flow = Managers::Game();
    // Level counts from 0, so the button first appears at Level 3, which the stage text shows as
    // 4.
    SetActive(Buttons::LobbyBtn, flow != nullptr && flow->Level > 2);
    TempItemSetting();
}

void UI_GameScene::ShowStartRefused(bool boxOnBoard) {
    if (engine::Button* start = GetButton(Buttons::StartBtn)) {
        auto& rect = start->GetGameObject().GetOrAddComponent<engine::RectTransform>();
        // Each press shakes from rest: a shake cut short must not shift the button.
        _startShakeTw.Kill();
        // Kill leaves the button wherever the shake had moved it, so x is put back before the new
        // tween starts from it; y is kept.
        rect.SetAnchoredPosition({_startBtnRestX, rect.AnchoredPosition().y});
        _startShakeTw = engine::UiTweens::AnchorPosX(rect, _startBtnRestX + kStartShakeReach, kStartShakeStep)
                            .SetEase(engine::Ease::InOutSine)
                            .SetLoops(kStartShakeSteps, engine::LoopType::Yoyo);
    }
    if (engine::Text* text = GetText(Texts::StartHintText)) {
        text->text = std::string(boxOnBoard ? kOpenBoxFirstHint : kBuyFirstHint);
    }
    engine::Image* hint = GetImage(Images::StartHint);
    if (hint == nullptr) return;
    engine::Transform& tr = hint->GetTransform();
    // A closing tween left from an earlier press would shrink and hide the new hint too soon.
    _startHintTw.Kill();
    tr.SetLocalScale(glm::vec3(0.0f));
    hint->GetGameObject().SetActive(true);
    engine::Tweens::Scale(tr, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
    engine::Ref<engine::Image> hintRef(hint);
    // The delay counts from the press, as does the 0.25 s opening, so the hint stands at full size
    // for about 1.35 s and is switched off at about 1.85 s.
    _startHintTw = engine::Tweens::Scale(tr, 0.0f, 0.25f)
                       .SetEase(engine::Ease::InBack)
                       .SetDelay(kStartHintSeconds)
                       .OnComplete([hintRef] {
                           // The callback runs long after this method has returned, so it asks the
                           // Ref for the image again instead of keeping the raw pointer.
                           if (engine::Image* image = hintRef.Get()) image->GetGameObject().SetActive(false);
                       });
}

// Leaves the goal panel as it is; CloseInGameUI hides that as well.
void UI_GameScene::CloseMergeUI() {
    SetActive(Images::StartHint, false);
    SetActive(Buttons::StartBtn, false);
    SetActive(Buttons::SpawnBtn, false);
    SetActive(Buttons::LobbyBtn, false);
    SetActive(Buttons::TempItemBtn, false);
}

void UI_GameScene::CloseInGameUI() {
    SetActive(Images::GoalBG, false);
    CloseMergeUI();
}

void UI_GameScene::SetGoalText(int count) {
    if (engine::Text* text = GetText(Texts::GoalCountText)) text->text = std::to_string(count);
}

void UI_GameScene::SetNormalStageGoal() {
    SetActive(Texts::GoalCountText, true);
    if (engine::Image* goal = GetImage(Images::GoalImage)) goal->sprite = _boxGoalSprite;
}

void UI_GameScene::ShowSettingPopup() { SetActive(Images::SettingPopup, true); }

void UI_GameScene::CloseSettingPopup() { SetActive(Images::SettingPopup, false); }

namespace {

// The switches store 1 for off and 0 for on.
void Switch(engine::Button* knob, std::string_view key, bool isOn, bool& setting) {
    // isOn is the state before the press. For true it stores 1, puts the knob at -71 and sets the
    // setting to false; for false it stores 0, puts the knob at 71 and sets it to true.
    engine::Prefs::SetInt(key, isOn ? 1 : 0);
    if (knob != nullptr) {
        engine::RectTransform& rect = knob->GetGameObject().GetOrAddComponent<engine::RectTransform>();
        rect.SetAnchoredPosition({isOn ? UI_GameScene::kSwitchOffX : UI_GameScene::kSwitchOnX,
                                  rect.AnchoredPosition().y});
    }
    setting = !isOn;
    engine::Prefs::Save();
}

}  // namespace

void UI_GameScene::OnOffHaptic(bool isOn) {
    if (GameManager* flow = Managers::Game()) Switch(GetButton(Buttons::HapticButton), PrefKeys::IsHaptic, isOn, flow->IsOnHaptic);
}

void UI_GameScene::OnOffAudio(bool isOn) {
    if (GameManager* flow = Managers::Game()) Switch(GetButton(Buttons::AudioButton), PrefKeys::IsAudio, isOn, flow->IsOnAudio);
}

void UI_GameScene::SetTimerText(const std::string& time) {
    if (engine::Text* text = GetText(Texts::TimeText)) text->text = time;
}

void UI_GameScene::OFFStarterPackBtn() {
    engine::Button* button = GetButton(Buttons::StarterPackBtn);
    if (button == nullptr) return;
    button->SetInteractable(false);
    // With its listener gone, the button does nothing even if ShowLobbyUI makes it visible again.
    button->onClick.RemoveAllListeners();
    button->GetGameObject().SetActive(false);
}

void UI_GameScene::OpenStarterPack() { Managers::UI().ShowPopupUI<UI_StarterPack>(); }

}  // namespace game
