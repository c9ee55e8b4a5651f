#pragma once

namespace game {

// What the saved progress asks of the board: a free cell within the rows in
// use, taken for a box that lands there at the next lay-out. The hub answers
// for the board (Managers::Board).
class BoardSpace {
public:
    // The cell taken, or -1 when the board has none free (or is not laid out).
    virtual int TakeFreeCell() = 0;

protected:
    ~BoardSpace() = default;
};

// A display-only model that shows a unit level, as the reserve's preview.
class LevelLook {
public:
    virtual void Setting(int level) = 0;

protected:
    ~LevelLook() = default;
};

}  // namespace game
