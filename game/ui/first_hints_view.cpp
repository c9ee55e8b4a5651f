/*
 * Each frame this decides which of three first-time hints applies, retires a hint once the game
 * state shows its action was done, and holds its widget over the matching scene point. Start finds
 * the widgets and the two buttons that help tell the lobby from the merge phase, and reads which
 * hints are already done. LateUpdate compares the game with the counts kept from the frame before,
 * calling Done ahead of Place, so a finished hint is hidden in the same frame. After Start, Place
 * alone switches the widgets on and off.
 */
#include "game/ui/first_hints_view.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/screen.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/board/grid_manager.h"
#include "game/board/merge_grid.h"
#include "game/board/open_item.h"
#include "game/core/managers.h"
#include "game/core/ui.h"
#include "game/flow/game_manager.h"
#include "game/run/camp_manager.h"
#include "game/run/wood_manager.h"
#include "game/ui/ui_game_scene.h"

namespace game {
namespace {

// The hand presses down and lifts, as the tutorial's does.
constexpr float kPressPixels = 16.0f;
// The absolute value of a sine repeats twice as often as the sine itself, so Place multiplies by
// one pi per press, not two: at 1.4 a second, a full press and lift takes about 0.71 seconds.
constexpr float kPressesPerSecond = 1.4f;

}  // namespace

void FirstHintsView::Start() {
    auto bind = [this](Shown& shown, std::string_view name, FirstHints::Hint hint) {
        shown.widget = Util::FindChild<engine::RectTransform>(&GetGameObject(), name, true);
        shown.hint = hint;
        shown.done = FirstHints::Done(hint);
        if (engine::RectTransform* widget = shown.widget.Get()) widget->GetGameObject().SetActive(false);
    };
    bind(_wood, "WoodHint", FirstHints::Hint::HoldWood);
    bind(_camp, "CampHint", FirstHints::Hint::CampCount);
    bind(_box, "BoxHint", FirstHints::Hint::OpenBox);
    // Looked up once, so the game manager must know its scene by now. Without it both buttons stay
    // empty, Shows answers false for them, and no hint appears.
    if (const GameManager* flow = Managers::Game(); flow != nullptr && flow->GameScene() != nullptr) {
        auto* screen = dynamic_cast<UI_GameScene*>(flow->GameScene());
        if (screen != nullptr) {
            _screen = &screen->GetGameObject();
            _playButton = Util::FindChild(&screen->GetGameObject(), "PlayBtn", true);
            _startButton = Util::FindChild(&screen->GetGameObject(), "StartBtn", true);
        }
    }
}

bool FirstHintsView::Shows(const engine::Ref<engine::GameObject>& widget) const {
    const engine::GameObject* object = widget.Get();
    return object != nullptr && object->ActiveInHierarchy();
}

bool FirstHintsView::Covered() const {
    const GameManager* flow = Managers::Game();
    const auto* screen = flow != nullptr ? dynamic_cast<const UI_GameScene*>(flow->GameScene()) : nullptr;
    // The tutorial's hand hangs right under the screen while it leads.
    return screen == nullptr || !screen->OpenPanels().empty() || !Managers::UI().Popups().empty() ||
           Util::FindChild(_screen.Get(), "SpawnTutoHand", false) != nullptr;
}

void FirstHintsView::Done(Shown& hint) {
    hint.done = true;
    FirstHints::MarkDone(hint.hint);
}

void FirstHintsView::LateUpdate() {
    if (_wood.done && _camp.done && _box.done) return;
    const GameManager* flow = Managers::Game();
    if (flow == nullptr) return;
    const bool lobby = flow->IsLobby() && Shows(_playButton);
    const bool merge = !flow->IsPlaying() && Shows(_startButton);
    // Looked for only where a hint may show: not every frame of a run.
    const bool free = (lobby || merge) && !Covered();

    // Holding the button once is doing it.
    WoodManager* bank = Managers::Wood();
    WoodButton* button = bank != nullptr ? bank->Button() : nullptr;
    if (!_wood.done && button != nullptr && button->IsPush()) Done(_wood);
    if (button != nullptr) {
        engine::Transform* face = button->Face();
        Place(_wood, lobby && free && bank->GetWoodCount() > 0,
              face != nullptr ? face->Position() : button->GetTransform().Position());
    }

    // Wood landing on the camp lowers its number: then it has told its story.
    const CampManager* camp = Managers::Camp();
    if (!_camp.done && camp != nullptr) {
        // A count of -1 means there is no earlier reading, so the first frame only records. After
        // that, 12 followed by 11 marks the hint done.
        if (_campCount >= 0 && camp->ViewCount() != _campCount) Done(_camp);
        _campCount = camp->ViewCount();
    }
    const engine::TextMesh* count = camp != nullptr ? camp->CountText() : nullptr;
    if (count != nullptr) Place(_camp, lobby && free, count->GetTransform().Position());

    // A box gone from the board during the merge phase was opened.
    if (!_box.done) {
        int boxes = 0;
        const OpenItem* first = nullptr;
        if (const GridManager* grid = Managers::Grid(); grid != nullptr && merge) {
            for (int i = 0; i < grid->CellCount(); ++i) {
                const OpenItem* box = grid->Cell(i)->Item();
                if (box == nullptr) continue;
                if (first == nullptr) first = box;
                ++boxes;
            }
        }
        if (merge && _boxes >= 0 && boxes < _boxes) Done(_box);
        // Outside the merge phase the count goes back to -1, so entering it again starts a fresh
        // comparison: a board that held 3 boxes last time and holds 1 now is not taken for an
        // opening.
        _boxes = merge ? boxes : -1;
        Place(_box, merge && free && first != nullptr,
              first != nullptr ? first->GetTransform().Position() : glm::vec3(0.0f));
    } else {
        Place(_box, false, glm::vec3(0.0f));
    }
}

void FirstHintsView::Place(Shown& hint, bool show, const glm::vec3& world) {
    engine::RectTransform* widget = hint.widget.Get();
    if (widget == nullptr) return;
    const engine::Camera* camera = engine::Camera::Main();
    show = show && !hint.done && camera != nullptr;
    if (widget->GetGameObject().ActiveSelf() != show) widget->GetGameObject().SetActive(show);
    if (!show) return;
    const auto* canvas = GetGameObject().GetComponentInParent<engine::Canvas>();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const glm::vec3 at = camera->WorldToScreenPoint(world);
    const float press = kPressPixels * std::abs(std::sin(static_cast<float>(GetWorld().Time().unscaledTime) *
                                                         kPressesPerSecond * 3.14159265f));
    // Screen points count y down from the top while the hints are anchored at the bottom-left
    // corner, so y is flipped. On a screen 2400 pixels high at scale 1.25, a point at y 600 lands
    // at (2400 - 600) / 1.25 = 1440 canvas units. The press is added after the division, so it is
    // in canvas units too.
    widget->SetAnchoredPosition(
        {at.x / scale, (static_cast<float>(engine::Screen::Height()) - at.y) / scale + press});
}

}  // namespace game
