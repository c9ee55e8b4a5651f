#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "lab/sim_player.h"

namespace lab {

// One input of a merge: a file of attempt rows, and what its players'
// policies are called in the merged run ("label/" before each when runs of
// several balances are compared).
struct AttemptSource {
    std::filesystem::path file;
    std::string policyPrefix;
};

struct MergeResult {
    std::string error;                  // why the merge stopped short
    std::vector<std::string> warnings;  // sources cut short, with `forgiveDamage`
};

// Hands `visit` the rows of all `sources` one player at a time, players in
// rising order, each player's rows in the order they were played. Only one
// player's rows are held at a time, so runs of any size merge: each source
// must hold its players in rising order, as the lab writes them, and a
// player may be in one source only (unless the prefixes tell them apart).
// A damaged row stops the merge, or with `forgiveDamage` only its source (a
// worker's file cut short where it crashed), with a warning.
MergeResult MergeByPlayer(const std::vector<AttemptSource>& sources, bool forgiveDamage,
                          const std::function<void(std::span<const AttemptRow>)>& visit);

}  // namespace lab
