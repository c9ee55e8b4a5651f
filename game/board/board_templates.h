#pragma once

namespace game {

// The templates the merge board makes its objects from: "Grid", "OpenItem",
// "RewardedBox", "WasteBasket", "TutorialController", "SpawnTutoHand" and
// the board's effects.
void RegisterBoardTemplates();

}  // namespace game
