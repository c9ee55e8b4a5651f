#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace lab {

// What a player sees of the game at one moment, read off the screen and the
// board as a person would read it: the buttons that can be pressed, the
// units on the board, the coins, the ad over the game.
struct Observation {
    enum class Ad { None, Interstitial, Rewarded };

    // One value per cell in use as the board shows it: the level of the unit
    // standing there (0 and up), or one of the markers below.
    std::vector<int> board;
    // The same cells as the save holds them (the game's board data), which
    // the player does not see: a difference is a finding.
    std::vector<int> saved;
    std::vector<int> rewardedCells;  // cells holding a video offer
    std::map<std::string, glm::vec2, std::less<>> buttons;  // shown and pressable, by name
    int coins = 0;
    int wood = 0;  // banked, on the wood button
    std::optional<glm::vec2> woodButton;  // where it is, when shown
    int level = 0;
    bool playing = false;  // a run is on, its ending included
    bool lobby = false;    // the lobby, where the board is not shown
    bool merging = false;  // a merge is still animating
    bool sellBin = false;  // a unit dragged off the board is sold
    Ad ad = Ad::None;
    bool adRewardEarned = false;

    static constexpr int kEmpty = -3;
    static constexpr int kPurpleBox = -2;
    static constexpr int kNormalBox = -1;

    bool Has(std::string_view button) const { return buttons.find(button) != buttons.end(); }
};

}  // namespace lab
