#pragma once

namespace game {

// The board's scene objects: the floor plate under the cells with its dark
// plate, and the invisible drag plane under and around the board and the bin.
void BuildBoardScene();

}  // namespace game
