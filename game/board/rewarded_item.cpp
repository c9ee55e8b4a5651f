#include "game/board/rewarded_item.h"

#include <string>

#include "engine/scene/game_object.h"
#include "game/board/grid_manager.h"
#include "game/board/open_item.h"
#include "game/board/unit_manager.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/define.h"
#include "game/data/data_manager.h"
#include "game/data/temp_item_manager.h"
#include "services/ads/ads_manager.h"

namespace game {

void RewardedItem::Awake() {
    if (engine::Transform* label = GetTransform().GetChild(0)) {
        _levelText = label->GetGameObject().GetComponent<engine::TextMesh>();
    }
}

void RewardedItem::Open() {
    // The countdown runs on while the video plays, so the reward may come
    // after the item is gone: it holds the item weakly, with its cell.
    const engine::Ref<RewardedItem> self(this);
    const int gridIndex = GridIndex;
    Ostrevan::AdsManager::ShowRewarded([self, gridIndex] { RewardLater(self, gridIndex); });
}

void RewardedItem::OnReward() { RewardLater(this, GridIndex); }

void RewardedItem::RewardLater(engine::Ref<RewardedItem> item, int gridIndex) {
    // The view is reported whatever becomes of the item: the video paid out.
    DataManager::SendRVEvent(kPlacement);
    // Only the Box kind pays; nothing creates the others.
    if (item && item->MyType != RVType::Box) return;
    const int level = OpenItem::DrawLevel(Define::ItemType::Purple, Managers::Data().GetHighLevel(), 0);
    GridManager* grid = Managers::Grid();
    UnitManager* roster = Managers::UnitMan();
    if (grid == nullptr || roster == nullptr) return;
    const MergeGrid* cell = grid->Cell(gridIndex);
    if (item && cell != nullptr && cell->GetRVItem() == item.Get()) {
        grid->ClearGrid(gridIndex);
        roster->SpawnUnit(gridIndex, level, false);
        item->ResetItem();
        return;
    }
    // Its countdown already took the cell back, and the cell may hold other
    // content now: the unit is given elsewhere rather than lost.
    if (!grid->IsFull()) {
        roster->RandomSpawnUnit(level);
    } else if (TempItemManager* reserve = Managers::TempItem()) {
        reserve->AddTempItem(std::to_string(level));
    }
}

void RewardedItem::OnCountDown() { _countCo = StartRoutine(CountDown()); }

engine::Routine RewardedItem::CountDown() {
    for (int i = kCountFrom; i >= 0; --i) {
        if (engine::TextMesh* label = _levelText.Get()) label->text = std::to_string(i);
        co_await Util::WaitGet(1.0f);
    }
    // Ends on its own: clearing the cell releases the item, once.
    _countCo = {};
    if (GridManager* grid = Managers::Grid()) grid->ClearGrid(GridIndex);
}

void RewardedItem::ResetItem() {
    if (!_countCo) return;
    StopRoutine(_countCo);
    _countCo = {};
    if (!GetGameObject().IsDestroyPending()) Managers::Resource().Destroy(&GetGameObject());
}

}  // namespace game
