// The ending with its roulette, the coin flight and the new-level popup.
#include <string>

#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/sound.h"
#include "game/data/data_manager.h"
#include "game/data/temp_item_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/lifecycle_hooks.h"
#include "game/ui/new_level_set.h"
#include "game/ui/ui_game_scene.h"

namespace game {
namespace {

// Time for one way of a swing. Out and back on both sides makes 4 x 0.8 = 3.2 seconds for a full
// sweep.
constexpr float kSwingSeconds = 0.8f;
constexpr float kSwingX = 220.0f;
constexpr float kSwingY = -306.0f;
constexpr float kSwingTilt = 22.5f;
constexpr float kCoinFlightSeconds = 0.6f;
constexpr float kHighlightTurnSeconds = 9.0f;

int StageCoinValue() {
    const GameManager* flow = Managers::Game();
    return flow != nullptr ? flow->GetStageCoinValue() : 0;
}

// Null when there is no game manager or its object is of another type; the popup then opens and
// closes without the models.
NewLevelSet* Display() {
    const GameManager* flow = Managers::Game();
    return flow != nullptr ? dynamic_cast<NewLevelSet*>(flow->NewLevelSet()) : nullptr;
}

engine::Transform* FirstChild(engine::Component* widget) {
    return widget != nullptr ? widget->GetTransform().GetChild(0) : nullptr;
}

}  // namespace

void UI_GameScene::ShowEndingUI() {
    // This is the plain stage value; the multiplied one has its own text, which ChangeRouletteInfo
    // fills.
    if (engine::Text* text = GetText(Texts::EndingCoinText)) text->text = "x " + std::to_string(StageCoinValue());
    SetActive(Images::GoalBG, false);
    SetActive(Images::ClearPanel, true);
    SetActive(Buttons::NextBtn, true);
    StartRouletteTween();
}

// Hides the panel and the button but leaves the roulette running; StopRoulette ends that.
void UI_GameScene::CloseEndingUI() {
    SetActive(Images::ClearPanel, false);
    SetActive(Buttons::NextBtn, false);
}

// The field's number is the multiplier itself. With pivots at -100 and 100, an arrow at -150 gives
// 2, at -50 gives 3, at 0 gives 5 and at 100 gives 4: a border belongs to the field on its right.
// The left pivot must lie below 0 and the right one above it, or a field is lost.
int UI_GameScene::RouletteFieldAt(float arrowX, float leftPivot, float rightPivot) {
    if (arrowX < leftPivot) return 2;
    if (arrowX < 0.0f) return 3;
    if (arrowX < rightPivot) return 5;
    return 4;
}

void UI_GameScene::StartRouletteTween() {
    // A sweep that is still running is ended first, or two sequences would pull at one arrow.
    StopRoutine(_rouletteCo);
    _rouletteSeq.Kill();
    // The last ending's field is kept for its payout; a new sweep must not
    // show its product, so the first check always fills the texts.
    _rouletteValue = 0;
    _rouletteCo = StartRoutine(RouletteTracking());
    engine::Image* arrow = GetImage(Images::RVArrow);
    if (arrow == nullptr) return;
    engine::RectTransform& rect = arrow->Rect();
    engine::Transform& tr = arrow->GetTransform();
    using engine::Ease;
    using engine::LoopType;
    // Builds the three tweens of a swing to one side and back. Position x and y ease differently,
    // which bends the path of the arrow into an arc, while the tilt turns it along.
    auto swing = [&](float x, float tilt) {
        return std::array<engine::Tween, 3>{
            engine::UiTweens::AnchorPosX(rect, x, kSwingSeconds).SetEase(Ease::OutSine).SetLoops(2, LoopType::Yoyo),
            engine::UiTweens::AnchorPosY(rect, kSwingY, kSwingSeconds)
                .SetEase(Ease::InOutSine)
                .SetLoops(2, LoopType::Yoyo),
            engine::Tweens::LocalRotate(tr, {0.0f, 0.0f, tilt}, kSwingSeconds)
                .SetEase(Ease::OutSine)
                .SetLoops(2, LoopType::Yoyo),
        };
    };
    engine::Sequence sequence = engine::Tweens::NewSequence();
    const auto left = swing(-kSwingX, kSwingTilt);
    sequence.Append(left[0]).Join(left[1]).Join(left[2]);
    const auto right = swing(kSwingX, -kSwingTilt);
    sequence.Append(right[0]).Join(right[1]).Join(right[2]);
    // The left and the right swing follow each other without end, until StopRoulette or a new
    // start kills the sequence.
    sequence.SetLoops(-1, LoopType::Restart);
    _rouletteSeq = sequence;
}

engine::Routine UI_GameScene::RouletteTracking() {
    while (true) {
        if (engine::Image* arrow = GetImage(Images::RVArrow)) {
            const int value =
                RouletteFieldAt(arrow->Rect().AnchoredPosition().x, _rouletteLeftPivot, _rouletteRightPivot);
            // Sprite and text are changed when the arrow crosses into another field, not on every
            // frame.
            if (value != _rouletteValue) ChangeRouletteInfo(value);
        }
        co_await engine::NextFrame{};
    }
}

void UI_GameScene::ChangeRouletteInfo(int value) {
    // GetRouletteRV pays by this value, so the payout matches the text: 40 stage coins on field 5
    // show "x 200".
    _rouletteValue = value;
    if (engine::Image* highlight = GetImage(Images::RouletteHighLight)) {
        highlight->sprite = "RouletteHL" + std::to_string(value);
    }
    if (engine::Text* text = GetText(Texts::RVCoinText)) text->text = "x " + std::to_string(StageCoinValue() * value);
}

// Leaves _rouletteValue alone, so the field where the arrow was last seen can still be paid after
// the arrow is back at its start.
void UI_GameScene::StopRoulette() {
    if (_rouletteCo) StopRoutine(_rouletteCo);
    _rouletteCo = {};
    _rouletteSeq.Kill();
    _rouletteSeq = {};
    // The next sweep starts from wherever the arrow stands, so it is put back upright at its
    // starting place.
    if (engine::Image* arrow = GetImage(Images::RVArrow)) {
        arrow->Rect().SetAnchoredPosition({_arrowStartPos.x, _arrowStartPos.y});
        arrow->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void UI_GameScene::GetRouletteRV() {
    lifecycle::ReportRewardedView("Roulette");
    // The 30 is the number of coins that fly, not the amount paid.
    GetCoinEffect(30);
    DataManager& data = Managers::Data();
    // The coins are worked out and saved before NextStage moves the game on from the stage that
    // earned them.
    data.AddCoin(StageCoinValue() * _rouletteValue);
    data.SaveCoinData();
    if (GameManager* flow = Managers::Game()) flow->NextStage();
}

void UI_GameScene::GetCoinEffect(int count) {
    engine::Image* icon = GetImage(Images::MainCoinIcon);
    if (icon == nullptr || count <= 0) return;
    // The icon's position is copied into the routine, which runs over many frames and so needs no
    // pointer to the icon.
    StartRoutine(CoinFlight(count, icon->GetTransform().Position()));
}

// Releases one coin per frame, scattered around the middle, so 30 coins set off over 30 frames and
// each needs 0.6 seconds to reach the target.
engine::Routine UI_GameScene::CoinFlight(int count, glm::vec3 target) {
    ResourceManager& resources = Managers::Resource();
    for (int i = 0; i < count; ++i) {
        if (engine::GameObject* coin = resources.Instantiate("CoinEffect", &GetTransform())) {
            coin->GetTransform().SetLocalScale(glm::vec3(1.0f));
            coin->SetActive(true);
            coin->GetOrAddComponent<engine::RectTransform>().SetAnchoredPosition(
                {static_cast<float>(engine::Random::Range(-200, 200)),
                 static_cast<float>(engine::Random::Range(-200, 200))});
            engine::Ref<engine::GameObject> flying(coin);
            engine::Tweens::Move(coin->GetTransform(), target, kCoinFlightSeconds)
                .SetEase(engine::Ease::InBack)
                .OnComplete([flying] {
                    if (engine::GameObject* done = flying.Get()) Managers::Resource().Destroy(done);
                });
        }
        co_await engine::NextFrame{};
    }
}

void UI_GameScene::ShowNewLevelPopup(int newLevel) {
    Managers::Sound().Play("NewLevelPopup", 1.0f);
    // The run can't be started while the popup is up; CloseNewLevelPopup gives the button back
    // when the panel has shrunk.
    if (engine::Button* start = GetButton(Buttons::StartBtn)) start->SetInteractable(false);
    // Another new level may come while the last popup is still opening. The old routine is
    // stopped, so its delayed buttons don't appear in the new popup.
    if (_newLevelDelayCo) StopRoutine(_newLevelDelayCo);
    _newLevelDelayCo = StartRoutine(NewLevelOpening(newLevel));
}

engine::Routine UI_GameScene::NewLevelOpening(int newLevel) {
    if (NewLevelSet* display = Display()) {
        if (engine::Image* highlight = GetImage(Images::HighLight)) {
            display->ShowAt(highlight->Rect());
        } else {
            display->GetGameObject().SetActive(true);
        }
        // newLevel counts from 1 and the display from 0, so level 6 is passed as 5.
        display->SetUnitsLevel(newLevel - 1);
        display->StartRotateUnit();
        // The side models are the reward's units: they show with the reward area.
        display->ShowRewardUnits(newLevel > 4);
    }
    if (engine::Text* text = GetText(Texts::NewLevelText)) text->text = "LEVEL " + std::to_string(newLevel);
    if (engine::Text* text = GetText(Texts::Unit1LevelText)) text->text = "Lv " + std::to_string(newLevel - 3);
    if (engine::Text* text = GetText(Texts::Unit2LevelText)) text->text = "Lv " + std::to_string(newLevel - 2);
    _highLightTw.Kill();
    if (engine::Image* highlight = GetImage(Images::HighLight)) {
        highlight->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // In this mode 360 degrees is a full turn, not the same angle as 0. Linear easing and
        // restarting join the turns without a visible stop.
        _highLightTw = engine::Tweens::LocalRotate(highlight->GetTransform(), {0.0f, 0.0f, 360.0f},
                                                   kHighlightTurnSeconds, engine::RotateMode::FastBeyond360)
                           .SetEase(engine::Ease::Linear)
                           .SetLoops(-1, engine::LoopType::Restart);
    }
    engine::Button* later = GetButton(Buttons::NewLevelNTBtn);
    // Shrunk to nothing now, so that it can grow in when its turn comes below.
    if (later != nullptr) later->GetTransform().SetLocalScale(glm::vec3(0.0f));
    if (engine::Image* popup = GetImage(Images::NewLevelPopup)) {
        popup->GetGameObject().SetActive(true);
        engine::UiTweens::Fade(*popup, 250.0f / 255.0f, 0.5f).SetEase(engine::Ease::InSine);
        if (engine::Transform* panel = FirstChild(popup)) {
            engine::Tweens::Scale(*panel, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
        }
    }
    // From level 5 on there is a reward: its button comes after 0.5 seconds, and the one to
    // decline after 1.7 in all. Lower levels get the plain button after 0.5.
    if (newLevel > 4) {
        SetActive(Images::NewLevelRewardBG, true);
        co_await Util::WaitGet(0.5f);
        SetActive(Buttons::NewLevelRVBtn, true);
        co_await Util::WaitGet(1.2f);
        if (later != nullptr) {
            later->GetGameObject().SetActive(true);
            engine::Tweens::Scale(later->GetTransform(), 1.0f, 0.8f).SetEase(engine::Ease::OutBack);
        }
    } else {
        co_await Util::WaitGet(0.5f);
        SetActive(Images::NewLevelRewardBG, false);
        SetActive(Buttons::NewLevelNormalGetBtn, true);
    }
    // Emptied at the end, so ShowNewLevelPopup doesn't try to stop a routine that has finished.
    _newLevelDelayCo = {};
}

void UI_GameScene::CloseNewLevelPopup() {
    // The buttons go at once, so none can be pressed again during the 0.3 seconds of closing.
    SetActive(Buttons::NewLevelNormalGetBtn, false);
    SetActive(Buttons::NewLevelNTBtn, false);
    SetActive(Buttons::NewLevelRVBtn, false);
    engine::Image* popup = GetImage(Images::NewLevelPopup);
    if (popup == nullptr) return;
    engine::UiTweens::Fade(*popup, 0.0f, 0.3f).SetEase(engine::Ease::InSine);
    engine::Transform* panel = FirstChild(popup);
    if (panel == nullptr) return;
    // The models, the turning highlight and the blocked start button wait for the panel to be
    // gone, as they belong to the popup while it is visible.
    engine::Tweens::Scale(*panel, 0.0f, 0.3f).SetEase(engine::Ease::InBack).OnComplete([this] {
        _highLightTw.Kill();
        _highLightTw = {};
        if (NewLevelSet* display = Display()) {
            display->StopRotateUnit();
            display->GetGameObject().SetActive(false);
        }
        SetActive(Images::NewLevelPopup, false);
        if (engine::Button* start = GetButton(Buttons::StartBtn)) start->SetInteractable(true);
    });
}

// Gives a box and two units, in that order. They go to the board while it has room, and from the
// first that doesn't fit onwards into the reserve. With a high level of 6 the units are 3 and 2,
// which the reserve button shows as "Lv4" and "Lv3".
void UI_GameScene::GetNewLevelRV() {
    lifecycle::ReportRewardedView("NewLevel");
    const int high = Managers::Data().GetHighLevel();
    TempItemManager* reserve = Managers::TempItem();
    auto keep = [reserve](const std::string& token) {
        if (reserve != nullptr) reserve->AddTempItem(token);
    };
    if (lifecycle::IsBoardFull()) {
        keep("NBox");
        keep(std::to_string(high - 3));
        keep(std::to_string(high - 4));
    } else {
        lifecycle::PlaceBox(false);
        // The board is asked again after every placing, as that may have filled the last cell:
        // with one cell free, the box is placed and both units are kept.
        if (lifecycle::IsBoardFull()) {
            keep(std::to_string(high - 3));
            keep(std::to_string(high - 4));
        } else {
            lifecycle::PlaceUnit(high - 3);
            if (lifecycle::IsBoardFull()) {
                keep(std::to_string(high - 4));
            } else {
                lifecycle::PlaceUnit(high - 4);
            }
        }
    }
    CloseNewLevelPopup();
}

}  // namespace game
