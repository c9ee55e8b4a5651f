#include "game/board/unit_manager.h"

#include "engine/core/random.h"
#include "game/board/grid_manager.h"
#include "game/core/managers.h"
#include "game/flow/game_manager.h"

namespace game {

int UnitManager::DrawEmptyCell() {
    GridManager* grid = Managers::Grid();
    GameManager* flow = Managers::Game();
    if (grid == nullptr || flow == nullptr) return -1;
    const int cells = flow->GetGridSize() * GridManager::BoardWidth;
    // Redrawing only ends if a free cell exists within the board in use.
    bool anyFree = false;
    for (int i = 0; i < cells && !anyFree; ++i) anyFree = grid->IsEmptyGrid(i);
    if (!anyFree) return -1;
    int cell = 0;
    do {
        cell = engine::Random::Range(0, cells);
    } while (!grid->IsEmptyGrid(cell));
    return cell;
}

}  // namespace game
