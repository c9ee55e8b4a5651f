#pragma once

namespace game {

// The templates the merge board makes its objects from: "Grid", "Unit",
// "WindowUnit", "TempItemUnit", "OpenItem", "RewardedBox", "WasteBasket",
// "Coin", "TutorialController", "SpawnTutoHand" and the board's effects.
void RegisterBoardTemplates();

}  // namespace game
