#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "lab/observation.h"

namespace lab {

// One touch a player makes, or waiting.
struct Action {
    enum class Kind { Wait, TapButton, TapCell, Merge, Sell, HoldWood };
    Kind kind = Kind::Wait;
    std::string button;  // TapButton
    int from = -1;       // TapCell, Merge, Sell: the cell touched first
    int to = -1;         // Merge: the cell dropped on
    int frames = 0;      // HoldWood: how long the wood button is held

    static Action Wait() { return {}; }
    static Action Tap(std::string name) { return {.kind = Kind::TapButton, .button = std::move(name)}; }
    static Action Cell(int cell) { return {.kind = Kind::TapCell, .from = cell}; }
    static Action MergeOnto(int from, int to) { return {.kind = Kind::Merge, .from = from, .to = to}; }
    static Action SellCell(int cell) { return {.kind = Kind::Sell, .from = cell}; }
    static Action HoldWood(int frames) { return {.kind = Kind::HoldWood, .frames = frames}; }
    bool operator==(const Action&) const = default;
};

using Rng = std::mt19937_64;

// How a simulated player chooses its next touch from what it sees.
class Policy {
public:
    virtual ~Policy() = default;
    virtual std::string_view Name() const = 0;
    virtual Action Decide(const Observation& seen, Rng& rng) const = 0;
    // Frames between seeing and touching.
    virtual int ReactionFrames(Rng& /*rng*/) const { return 4; }
};

// The policies by name: "greedy", "watcher", "seller", "human" (who alone
// feeds the camp its banked wood before a run). Nothing for
// an unknown name.
std::unique_ptr<Policy> MakePolicy(std::string_view name);
const std::vector<std::string>& PolicyNames();

}  // namespace lab
