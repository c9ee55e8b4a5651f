#pragma once

namespace game {

// Registers the templates of the soldier that every phase handles (the unit
// that merges and runs, its display-only model for previews and popups) and
// of the coin pop-up that the board and the run both pay with.
void RegisterUnitTemplates();

}  // namespace game
