#include "lab/policy.h"

#include <algorithm>
#include <map>

namespace lab {
namespace {

constexpr std::string_view kAdClose = "TestAdCloseButton";

bool IsBox(int value) { return value == Observation::kNormalBox || value == Observation::kPurpleBox; }

// Cells holding each unit level, lowest level first.
std::map<int, std::vector<int>> UnitsByLevel(const std::vector<int>& board) {
    std::map<int, std::vector<int>> byLevel;
    for (int cell = 0; cell < static_cast<int>(board.size()); ++cell) {
        if (board[cell] >= 0) byLevel[board[cell]].push_back(cell);
    }
    return byLevel;
}

// The common way through the game's screens; the styles differ in when they
// take a video, how they pick a merge and whether they sell.
class Style : public Policy {
public:
    Action Decide(const Observation& seen, Rng& rng) const override {
        if (seen.ad == Observation::Ad::Interstitial) {
            return seen.Has(kAdClose) ? Action::Tap(std::string(kAdClose)) : Action::Wait();
        }
        if (seen.ad == Observation::Ad::Rewarded) {
            // One who never watches closes a video that a stray tap opened.
            const bool close = seen.adRewardEarned || !FinishesVideos();
            return close && seen.Has(kAdClose) ? Action::Tap(std::string(kAdClose)) : Action::Wait();
        }
        if (seen.Has("StarterPackExitBtn")) {
            return Offer(seen, "RVBtn", rng) ? Action::Tap("RVBtn") : Action::Tap("StarterPackExitBtn");
        }
        if (Offer(seen, "NewLevelRVBtn", rng)) return Action::Tap("NewLevelRVBtn");
        if (seen.Has("NewLevelNormalGetBtn")) return Action::Tap("NewLevelNormalGetBtn");
        if (seen.Has("NewLevelNTBtn")) return Action::Tap("NewLevelNTBtn");
        if (Offer(seen, "RouletteRVBtn", rng)) return Action::Tap("RouletteRVBtn");
        if (seen.Has("NextBtn")) return Action::Tap("NextBtn");
        if (seen.playing) return Action::Wait();
        // The lobby is where the camp stands, and leaving it stores the camp.
        if (seen.Has("PlayBtn") && FeedsCamp() && seen.wood > 0 && seen.woodButton) {
            return Action::HoldWood(kFeedFrames);
        }
        if (seen.Has("PlayBtn")) return Action::Tap("PlayBtn");
        if (seen.merging) return Action::Wait();
        return OnBoard(seen, rng);
    }

protected:
    // Whether this player takes the video behind `button` now, if offered.
    virtual bool Watches(const Observation& seen, std::string_view button, Rng& rng) const = 0;
    // Which of the mergeable pairs (lowest level first) to merge.
    virtual std::size_t PickPair(std::size_t /*pairs*/, Rng& /*rng*/) const { return 0; }
    virtual bool SellsWhenFull() const { return false; }
    // Whether a video on screen is watched to its reward.
    virtual bool FinishesVideos() const { return true; }
    // Whether the banked wood goes to the camp (the wood button held in the
    // lobby) before a stage.
    virtual bool FeedsCamp() const { return false; }
    static constexpr int kFeedFrames = 90;

private:
    bool Offer(const Observation& seen, std::string_view button, Rng& rng) const {
        return seen.Has(button) && Watches(seen, button, rng);
    }

    Action OnBoard(const Observation& seen, Rng& rng) const {
        const auto box = std::find_if(seen.board.begin(), seen.board.end(), IsBox);
        if (box != seen.board.end()) return Action::Cell(static_cast<int>(box - seen.board.begin()));
        if (!seen.rewardedCells.empty() && Watches(seen, "RewardedCell", rng)) {
            return Action::Cell(seen.rewardedCells.front());
        }
        const bool room = std::count(seen.board.begin(), seen.board.end(), Observation::kEmpty) > 0;
        if (seen.Has("TempItemBtn") && room) return Action::Tap("TempItemBtn");

        std::vector<std::pair<int, int>> pairs;
        const auto byLevel = UnitsByLevel(seen.board);
        for (const auto& [level, cells] : byLevel) {
            if (cells.size() >= 2) pairs.emplace_back(cells[1], cells[0]);
        }
        if (!pairs.empty()) {
            const auto [from, to] = pairs[std::min(PickPair(pairs.size(), rng), pairs.size() - 1)];
            return Action::MergeOnto(from, to);
        }
        if (seen.Has("SpawnBtn") && room) return Action::Tap("SpawnBtn");
        // A full board of distinct levels: the lowest unit makes room for a
        // purchase that can be paid for, as long as an army is left.
        if (SellsWhenFull() && !room && seen.sellBin && seen.Has("SpawnBtn") && byLevel.size() >= 2) {
            return Action::SellCell(byLevel.begin()->second.front());
        }
        if (seen.Has("StartBtn")) return Action::Tap("StartBtn");
        return Action::Wait();
    }
};

// Buys and merges; never takes a video.
class Greedy final : public Style {
public:
    std::string_view Name() const override { return "greedy"; }

protected:
    bool Watches(const Observation&, std::string_view, Rng&) const override { return false; }
    bool FinishesVideos() const override { return false; }
};

// Takes every video the game offers.
class Watcher final : public Style {
public:
    std::string_view Name() const override { return "watcher"; }

protected:
    bool Watches(const Observation&, std::string_view, Rng&) const override { return true; }
};

// The greedy merger who sells the lowest unit when the board is full.
class Seller final : public Style {
public:
    std::string_view Name() const override { return "seller"; }

protected:
    bool Watches(const Observation&, std::string_view, Rng&) const override { return false; }
    bool FinishesVideos() const override { return false; }
    bool SellsWhenFull() const override { return true; }
};

// Slow to react, merges the wrong pair now and then, takes a video about
// one time in four. A choice once made holds while the same offer stands
// (it is asked again every reaction), so the dice fall once per offer.
class Human final : public Style {
public:
    std::string_view Name() const override { return "human"; }
    int ReactionFrames(Rng& rng) const override { return std::uniform_int_distribution<int>(12, 45)(rng); }

protected:
    static constexpr int kWatchPercent = 25;
    static constexpr double kWrongMergeChance = 0.15;

    bool Watches(const Observation& seen, std::string_view button, Rng& rng) const override {
        const std::string key = std::string(button) + "@" + std::to_string(seen.level);
        if (_offer != key) {
            _offer = key;
            _watch = std::uniform_int_distribution<int>(0, 99)(rng) < kWatchPercent;
        }
        return _watch;
    }
    std::size_t PickPair(std::size_t pairs, Rng& rng) const override {
        if (pairs < 2 || std::uniform_real_distribution<double>(0.0, 1.0)(rng) >= kWrongMergeChance) return 0;
        return std::uniform_int_distribution<std::size_t>(1, pairs - 1)(rng);
    }
    bool FeedsCamp() const override { return true; }

private:
    mutable std::string _offer;
    mutable bool _watch = false;
};

}  // namespace

const std::vector<std::string>& PolicyNames() {
    static const std::vector<std::string> names{"greedy", "watcher", "seller", "human"};
    return names;
}

std::unique_ptr<Policy> MakePolicy(std::string_view name) {
    if (name == "greedy") return std::make_unique<Greedy>();
    if (name == "watcher") return std::make_unique<Watcher>();
    if (name == "seller") return std::make_unique<Seller>();
    if (name == "human") return std::make_unique<Human>();
    return nullptr;
}

}  // namespace lab
