#pragma once

#include <vector>

namespace game {

// The balance the game plays with: prices, purchase targets, camp needs and
// reward amounts. The game's own values unless a tool (the balance lab)
// puts others in before a game starts; nothing the player does changes them.
struct Balance {
    std::vector<int> spawnPrice;        // by spawn level; also a unit's sale value by unit level
    std::vector<int> targetSpawnCount;  // purchases at a spawn level before it rises
    std::vector<int> woodFillCount;     // wood that finishes the camp of a camp level
    int chestCoinsPerLevel = 10;        // a reward chest below stage level 5 pays this per level
    int woodPickupLow = 12;             // a wood pickup carries low to high wood
    int woodPickupHigh = 20;
    int starterPackCoins = 1500;
    int stageCoinsBase = 100;           // a won stage pays base + (level div 5) x step
    int stageCoinsStep = 10;

    static Balance Defaults();
    // The balance in force in this process.
    static const Balance& Current();
    static void Set(Balance balance);
    static void Reset() { Set(Defaults()); }
};

}  // namespace game
