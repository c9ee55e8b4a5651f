/*
 * Tests the policies' decisions without a game: Screen() and the helpers after it build an
 * Observation by hand, and Decide() must answer with the expected Action. Fixed situations are a
 * table run by one parameterized test. What the human does by chance is measured over many offers
 * and must fall within a band. The last test ties the list of policy names to the function that
 * makes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lab/policy.h"

namespace lab {
namespace {

constexpr int E = Observation::kEmpty;
constexpr int B = Observation::kNormalBox;

// Puts every button at the same position, since the expected actions refer to buttons by name.
// What is not set here keeps the Observation's defaults, so a case shows only what matters to it.
Observation Screen(std::vector<std::string> buttons, std::vector<int> board = {}) {
    Observation seen;
    for (std::string& name : buttons) seen.buttons.emplace(std::move(name), glm::vec2{0.0f});
    seen.board = std::move(board);
    return seen;
}

// `what` describes the situation and appears only in the failure message.
struct Case {
    const char* what;
    const char* policy;
    Observation seen;
    Action expected;
};

// Like the helpers below, takes and returns the Observation by value, so that calls can be nested
// around Screen(). `earned` says whether the video has already paid its reward.
Observation WithAd(Observation seen, Observation::Ad ad, bool earned = false) {
    seen.ad = ad;
    seen.adRewardEarned = earned;
    return seen;
}

Observation Playing(Observation seen) {
    seen.playing = true;
    return seen;
}

Observation Merging(Observation seen) {
    seen.merging = true;
    return seen;
}

// Marks the selling bin as offered. The seller needs this and a spawn button before it gives a
// unit up.
Observation SellBin(Observation seen) {
    seen.sellBin = true;
    return seen;
}

// Adds the index of a cell that is taken by watching a video; the cell itself stays empty on the
// board.
Observation Rewarded(Observation seen, int cell) {
    seen.rewardedCells.push_back(cell);
    return seen;
}

// `wood` banked, the wood button on screen when `button`.
Observation Wood(Observation seen, int wood, bool button = true) {
    // The amount and the button are set apart, so banked wood can also be shown without a button
    // to spend it.
    seen.wood = wood;
    if (button) seen.woodButton = glm::vec2{0.0f};
    return seen;
}

// No two levels are equal, so nothing can be merged, and no cell is free. The lowest level, 0, is
// in cell 3, which is the one the seller is expected to sell.
const std::vector<int> kFullDistinct = {3, 1, 4, 0, 2};

class PolicyDecisions : public ::testing::TestWithParam<Case> {};

TEST_P(PolicyDecisions, ChooseTheTouchOfTheirStyle) {
    const Case& c = GetParam();
    // A fixed seed, so a policy that draws a random number decides the same way in every run.
    Rng rng(1);
    const auto policy = MakePolicy(c.policy);
    ASSERT_NE(policy, nullptr);
    const Action got = policy->Decide(c.seen, rng);
    EXPECT_EQ(got, c.expected) << c.what << " (" << c.policy << "): got kind " << static_cast<int>(got.kind) << " "
                               << got.button << " " << got.from << " " << got.to;
}

// Several cases offer more than one sensible touch, and so fix which comes first. On {0, 0, B, E}
// the box in cell 2 is opened although a pair is ready. On {2, 0, 2, 1, 0} there are pairs of 2
// and of 0; the 0s are lower, so cell 4 goes onto cell 1. On {3, 1, E} there is no pair, and a
// purchase comes before the start button.
INSTANTIATE_TEST_SUITE_P(
    SmallBoards, PolicyDecisions,
    ::testing::Values(
        Case{"an interstitial is closed at once", "greedy",
             WithAd(Screen({"TestAdCloseButton", "StartBtn"}), Observation::Ad::Interstitial),
             Action::Tap("TestAdCloseButton")},
        Case{"a video is not closed before it pays", "watcher",
             WithAd(Screen({"TestAdCloseButton"}), Observation::Ad::Rewarded), Action::Wait()},
        Case{"a video a stray tap opened is closed at once by one who never watches", "greedy",
             WithAd(Screen({"TestAdCloseButton"}), Observation::Ad::Rewarded), Action::Tap("TestAdCloseButton")},
        Case{"a video that paid is closed", "watcher",
             WithAd(Screen({"TestAdCloseButton"}), Observation::Ad::Rewarded, true), Action::Tap("TestAdCloseButton")},
        Case{"the starter pack is left", "greedy", Screen({"StarterPackExitBtn", "RVBtn", "StartBtn"}),
             Action::Tap("StarterPackExitBtn")},
        Case{"the starter pack's video is watched", "watcher", Screen({"StarterPackExitBtn", "RVBtn", "StartBtn"}),
             Action::Tap("RVBtn")},
        Case{"the new level's video is declined", "seller", Screen({"NewLevelRVBtn", "NewLevelNTBtn"}),
             Action::Tap("NewLevelNTBtn")},
        Case{"the new level's video is taken", "watcher", Screen({"NewLevelRVBtn", "NewLevelNTBtn"}),
             Action::Tap("NewLevelRVBtn")},
        Case{"the roulette is passed by", "greedy", Playing(Screen({"RouletteRVBtn", "NextBtn"})),
             Action::Tap("NextBtn")},
        Case{"the roulette's video is taken", "watcher", Playing(Screen({"RouletteRVBtn", "NextBtn"})),
             Action::Tap("RouletteRVBtn")},
        Case{"nothing is touched during a run", "greedy", Playing(Screen({"SettingBtn"}, {0, 0, E})),
             Action::Wait()},
        Case{"the lobby's play button", "greedy", Screen({"PlayBtn", "SettingBtn"}, {0, E}), Action::Tap("PlayBtn")},
        Case{"a merge still animating is waited for", "greedy", Merging(Screen({"SpawnBtn"}, {0, 0, E})),
             Action::Wait()},
        Case{"a box is opened first", "greedy", Screen({"SpawnBtn", "StartBtn"}, {0, 0, B, E}), Action::Cell(2)},
        Case{"the lowest pair is merged", "greedy", Screen({"SpawnBtn"}, {2, 0, 2, 1, 0}), Action::MergeOnto(4, 1)},
        Case{"a free cell and coins buy a unit", "greedy", Screen({"SpawnBtn", "StartBtn"}, {3, 1, E}),
             Action::Tap("SpawnBtn")},
        Case{"a full board of distinct levels goes to the lane", "greedy",
             SellBin(Screen({"SpawnBtn", "StartBtn"}, kFullDistinct)), Action::Tap("StartBtn")},
        Case{"the seller sells its lowest unit for a purchase", "seller",
             SellBin(Screen({"SpawnBtn", "StartBtn"}, kFullDistinct)), Action::SellCell(3)},
        Case{"the seller keeps its units where nothing can be bought", "seller",
             SellBin(Screen({"StartBtn"}, kFullDistinct)), Action::Tap("StartBtn")},
        Case{"the seller keeps its units before the bin is offered", "seller",
             Screen({"SpawnBtn", "StartBtn"}, kFullDistinct), Action::Tap("StartBtn")},
        Case{"a video cell is taken by the watcher", "watcher", Rewarded(Screen({"StartBtn"}, {0, E, E}), 2),
             Action::Cell(2)},
        Case{"a video cell is passed by the greedy merger", "greedy", Rewarded(Screen({"StartBtn"}, {0, E, E}), 2),
             Action::Tap("StartBtn")},
        Case{"no button and nothing to merge: wait", "human", Screen({}, {0, 1, E}), Action::Wait()},
        Case{"the human feeds the camp in the lobby", "human", Wood(Screen({"PlayBtn"}), 5), Action::HoldWood(90)},
        Case{"with no wood banked the human leaves the lobby", "human", Wood(Screen({"PlayBtn"}), 0),
             Action::Tap("PlayBtn")},
        Case{"the camp is fed in the lobby only, not over the board", "human",
             Wood(Screen({"StartBtn"}, {0, 1, E}), 5), Action::Tap("StartBtn")},
        Case{"the greedy merger keeps its wood", "greedy", Wood(Screen({"PlayBtn"}), 5), Action::Tap("PlayBtn")}));

TEST(HumanPolicy, TakesAboutOneVideoInFourOffersAndNowAndThenMergesTheWrongPair) {
    const auto human = MakePolicy("human");
    // The seed is fixed, so the counts below are the same in every run with the same policy.
    Rng rng(7);
    int watched = 0, wrong = 0;
    constexpr int kOffers = 2000;
    for (int level = 0; level < kOffers; ++level) {
        Observation offer = Screen({"NewLevelRVBtn", "NewLevelNTBtn"});
        // A new level makes this a new offer. With the level left alone, the loop would ask one
        // question 2000 times and get one answer.
        offer.level = level;
        const Action first = human->Decide(offer, rng);
        // The same offer asked again gets the same answer.
        EXPECT_EQ(human->Decide(offer, rng), first);
        if (first == Action::Tap("NewLevelRVBtn")) ++watched;

        // The right move is the lowest pair, cell 1 onto cell 0. Whatever else the human does here
        // counts as wrong.
        Observation board = Screen({"SpawnBtn"}, {0, 0, 1, 1, 2, 2});
        board.level = level;
        if (human->Decide(board, rng) != Action::MergeOnto(1, 0)) ++wrong;
    }
    // One in four of 2000 offers would be 500; the band runs from above 360 to below 640.
    EXPECT_GT(watched, kOffers * 18 / 100);
    EXPECT_LT(watched, kOffers * 32 / 100);
    // The same way, between 160 and 440 wrong merges out of 2000 boards.
    EXPECT_GT(wrong, kOffers * 8 / 100);
    EXPECT_LT(wrong, kOffers * 22 / 100);
    // Slower than the others, and not always equally slow.
    const auto greedy = MakePolicy("greedy");
    // Both start at the far end, so that the first draws replace them.
    int fastest = 1000, slowest = 0;
    for (int i = 0; i < 200; ++i) {
        const int frames = human->ReactionFrames(rng);
        fastest = std::min(fastest, frames);
        slowest = std::max(slowest, frames);
    }
    // The quickest of the human's 200 reactions must still be slower than the greedy merger's.
    EXPECT_GT(fastest, greedy->ReactionFrames(rng));
    EXPECT_GT(slowest, fastest);
}

TEST(Policies, AreKnownByTheirNamesOnly) {
    for (const std::string& name : PolicyNames()) {
        const auto policy = MakePolicy(name);
        // Stops here on null, because the next line uses the policy.
        ASSERT_NE(policy, nullptr) << name;
        EXPECT_EQ(policy->Name(), name);
    }
    // An unknown name gives null and not some default policy, so a caller can tell a misspelt
    // name.
    EXPECT_EQ(MakePolicy("lazy"), nullptr);
}

}  // namespace
}  // namespace lab
