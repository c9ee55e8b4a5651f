/*
 * Plays one simulated player from launch to a stop reason, and reports each finished attempt and
 * each finding through the sinks. Play loops over look, decide and touch: the reader gives an
 * Observation, the policy picks an Action, and Perform turns it into pointer events. Frames run
 * through Advance, which lets Track notice runs beginning and ending and ads appearing, whatever
 * the player is doing. Restarts come between runs and compare the progress before and after. Time
 * is counted in frames, so the limits and waits do not depend on the machine's speed.
 */
#include "lab/sim_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <set>

#include <fmt/format.h>

#include "engine/core/fnv_hash.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "game/core/managers.h"
#include "game/data/data_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/camp_manager.h"
#include "game/run/enemy.h"
#include "game/run/stage_manager.h"
#include "game/run/wood_manager.h"
#include "lab/screen_reader.h"
#include "lab/sim_game.h"
#include "sandbox/ads/sandbox_ad_network.h"

namespace lab {
namespace {

using Action = lab::Action;
using PointerAction = engine::PointerEvent::Action;

constexpr int kDragFrames = 8;
// How long the player waits after deciding to do nothing: half a second during a run, where there
// is less to touch, and a sixth of a second otherwise.
constexpr int kRunLookFrames = 30;
constexpr int kIdleLookFrames = 10;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kRetrySeconds = 3.0;
constexpr int kSettleFrames = 60;
constexpr double kBoardApartSeconds = 3.0;
constexpr const char* kWoodKey = "wood button";

// What a restart must give back.
struct Progress {
    int level = 0, highLevel = 0, coins = 0, wood = 0, campLevel = 0, spawnLevel = 0, spawnCount = 0;
    std::array<int, game::DataManager::kCells> board{};
    bool operator==(const Progress&) const = default;
};

// A manager that is absent leaves its fields at 0. The data manager is used without a test, so the
// managers must exist.
Progress ReadProgress() {
    Progress progress;
    const game::GameManager* flow = game::Managers::Game();
    const game::DataManager& data = game::Managers::Data();
    if (flow != nullptr) {
        progress.level = flow->Level;
        progress.spawnLevel = flow->SpawnLevel;
        progress.spawnCount = flow->SpawnCount;
    }
    progress.highLevel = data.GetHighLevel();
    progress.coins = data.GetCoin();
    progress.board = data.UnitData;
    if (const game::WoodManager* wood = game::Managers::Wood()) progress.wood = wood->GetWoodCount();
    if (const game::CampManager* camp = game::Managers::Camp()) progress.campLevel = camp->CampLevel();
    return progress;
}

std::string BoardText(const std::array<int, game::DataManager::kCells>& board) {
    return game::DataManager::FormatUnitData(board);
}

// What changed between two readings, for the finding's line.
std::string Differences(const Progress& before, const Progress& after) {
    std::string text;
    // Equal fields add nothing, and the rest are joined with semicolons: 120 coins before and 90
    // after give "coins 120 -> 90".
    auto field = [&](const char* name, const auto& a, const auto& b) {
        if (a != b) text += fmt::format("{}{} {} -> {}", text.empty() ? "" : "; ", name, a, b);
    };
    field("stage level", before.level, after.level);
    field("high level", before.highLevel, after.highLevel);
    field("coins", before.coins, after.coins);
    field("wood", before.wood, after.wood);
    field("camp level", before.campLevel, after.campLevel);
    field("spawn level", before.spawnLevel, after.spawnLevel);
    field("spawn count", before.spawnCount, after.spawnCount);
    field("board", BoardText(before.board), BoardText(after.board));
    return text;
}

// A fingerprint for telling whether the screen has changed, used for both the stall watch and the
// dead touches. Button positions and the wood button are left out, so a button that merely moves
// does not count as a change.
std::uint64_t ViewHash(const Observation& seen) {
    engine::FnvHash hash;
    for (int value : seen.board) hash.Add(value);
    for (int value : seen.saved) hash.Add(value);
    for (const auto& [name, at] : seen.buttons) hash.Add(name);
    hash.Add(seen.coins);
    hash.Add(seen.wood);
    hash.Add(seen.level);
    hash.Add(static_cast<int>(seen.ad));
    hash.Add(seen.adRewardEarned);
    hash.Add(seen.merging);
    return hash.value;
}

// The screen in a line, for a finding.
std::string Describe(const Observation& seen) {
    std::string buttons;
    for (const auto& [name, at] : seen.buttons) buttons += (buttons.empty() ? "" : " ") + name;
    std::string board;
    for (int value : seen.board) board += (board.empty() ? "" : ",") + std::to_string(value);
    // The enum's number picks the name, so the order here must follow Observation::Ad.
    const char* ads[] = {"none", "interstitial", "rewarded"};
    return fmt::format("buttons: {}; board: {}; coins {}; ad: {}{}{}", buttons.empty() ? "none" : buttons, board,
                       seen.coins, ads[static_cast<int>(seen.ad)], seen.playing ? "; in a run" : "",
                       seen.merging ? "; merging" : "");
}

// Doubles with each level: level 0 gives 5, level 3 gives 40.
double UnitHitPoints(int level) { return 5.0 * std::ldexp(1.0, level); }

// One player's whole game. At most one attempt is open at a time, and `_attempt` holds its row
// from the first frame of the run until EndAttempt hands it on.
class Player {
public:
    // A policy passed in wins over the one named in the setup; an unknown name leaves the pointer
    // null, which Play tests before launching. The policy draws from a generator of its own, so
    // its choices do not shift the game's random numbers.
    Player(const PlayerSetup& setup, const PlayerSinks& sinks, std::unique_ptr<Policy> policy)
        : _setup(setup),
          _sinks(sinks),
          _policy(policy ? std::move(policy) : MakePolicy(setup.policy)),
          _rng(setup.seed ^ 0x5DEECE66DULL),
          _game({.dataDir = setup.dataDir,
                 .seed = setup.seed,
                 .now = StartClock(),
                 .startStore = setup.startStore,
                 .replay = setup.replay,
                 .hashEvery = setup.hashEvery,
                 .balance = setup.balance,
                 .assets = setup.assets}),
          _reader(_game),
          _stalls(setup.stallBounds) {}

    PlayerOutcome Play() {
        if (!_policy) return Stop(fmt::format("error: no policy named \"{}\"", _setup.policy));
        if (std::string error = Launch(); !error.empty()) return Stop("error: " + error);
        std::int64_t nextLook = 0;
        while (true) {
            // The limits are tested on every pass, also while waiting for the next look. An
            // attempt still open when the time runs out gets no row.
            if (_outcome.stageReached >= _setup.stages) return Stop("stages");
            if (_outcome.attempts >= _setup.maxAttempts) return Stop("attempts");
            if (PlaySeconds() >= _setup.maxGameSeconds) return Stop("time");
            // After a run the camera swings back to the board: a cell is aimed
            // at once it is there, as the player's eye would wait for it.
            if (_settleUntil > nextLook) nextLook = _settleUntil;
            if (_game.Frame() < nextLook) {
                Advance();
                continue;
            }
            const Observation seen = _reader.Read();
            if (auto stuck = _stalls.Look(PlaySeconds(), ViewHash(seen), _attempt.has_value())) {
                // The open attempt is closed before the finding is reported, so its row reaches
                // the sink although the run never ended.
                if (_attempt) EndAttempt("stalled");
                Report("soft-lock", *stuck + " (" + Describe(seen) + ")");
                return Stop("soft-lock");
            }
            // The restart waits until the run is over and no ad is on show, so that it does not
            // cut either short.
            if (_restartDue && !seen.playing && seen.ad == Observation::Ad::None) {
                if (std::string error = Restart(); !error.empty()) return Stop("error: " + error);
                nextLook = _game.Frame();
                continue;
            }
            // A touch that changed nothing is not tried again on the same
            // screen, as a person would give up on a dead button.
            const std::uint64_t view = ViewHash(seen);
            // ...for a while: a button may wake up once its popup has settled.
            if (view != _lastView || PlaySeconds() - _futileSince > kRetrySeconds) {
                _futile.clear();
                _futileSince = PlaySeconds();
            }
            // If button A changed nothing, the next look lists it and the policy has to pick
            // something else, say B, which is listed in turn. When the time is up the list is
            // emptied just before this line, so only the latest touch goes back in and A may be
            // tried again.
            if (view == _lastView && !_lastTouch.empty()) _futile.insert(_lastTouch);
            _lastView = view;
            WatchBoard(seen);
            // The policy sees the screen without its dead touches, while Perform gets the full
            // one. Whatever is chosen from the reduced view is still there in the full one.
            const Action action = _policy->Decide(WithoutFutile(seen), _rng);
            _lastTouch = TouchKey(action);
            Perform(action, seen);
            const int pause = action.kind != Action::Kind::Wait ? _policy->ReactionFrames(_rng)
                              : seen.playing                    ? kRunLookFrames
                                                                : kIdleLookFrames;
            // The pause starts after the frames the action itself used, since Perform has already
            // advanced the game.
            nextLook = _game.Frame() + pause;
        }
    }

private:
    static engine::WallTime StartClock() {
        // A fixed day, so that a player's timers (the starter pack's) repeat.
        return engine::WallTime(std::chrono::seconds(1'798'761'600));  // 2027-01-01T00:00:00Z
    }

    // 3600 frames make 60 seconds. The frame count runs on over restarts, and so does this time.
    double PlaySeconds() const { return static_cast<double>(_game.Frame()) * kFrameSeconds; }

    std::string Launch() {
        if (std::string error = _game.Launch(); !error.empty()) return error;
        // Rewards are counted anew for each launch, so the last seen value starts at 0 again,
        // while `_videos` keeps the player's total.
        _lastRewards = 0;
        _lastShowing = false;
        _game.Step();
        return {};
    }

    // The first reading has to be taken while the old world is alive. `whileQuit` runs with the
    // store closed, so it may work on the data directory. The new game gets three steps, one in
    // Launch and two here, before the second reading. Lost progress is reported, but play goes on.
    std::string Restart() {
        _restartDue = false;
        const Progress before = ReadProgress();
        _game.Quit();
        if (_setup.whileQuit) _setup.whileQuit();
        if (std::string error = Launch(); !error.empty()) return error;
        _game.Steps(2);
        const Progress after = ReadProgress();
        if (before != after) Report("progress-lost", "after a restart: " + Differences(before, after));
        return {};
    }

    void Report(const std::string& kind, const std::string& detail) {
        if (_sinks.finding) {
            _sinks.finding({.kind = kind, .player = _setup.id, .policy = _setup.policy, .seed = _setup.seed,
                            .stage = CurrentLevel(), .playSeconds = PlaySeconds(), .detail = detail,
                            .replay = _setup.replay ? _setup.replay->string() : std::string()});
        }
    }

    // Every way out of Play ends here, also one without a launch, where no session is running and
    // Quit has nothing to do.
    PlayerOutcome Stop(std::string why) {
        _outcome.stopped = std::move(why);
        _outcome.playSeconds = PlaySeconds();
        _outcome.frames = _game.Frame();
        _outcome.stepWallSeconds = _game.StepSeconds();
        if (_game.Running()) _game.EndReplay();
        _game.Quit();
        return _outcome;
    }

    static int CurrentLevel() {
        const game::GameManager* flow = game::Managers::Exists() ? game::Managers::Game() : nullptr;
        return flow ? flow->Level : 0;
    }

    // One frame, and what it changed of the attempt and the ads.
    void Advance() {
        _game.Step();
        Track();
    }

    // Has to run after each frame: an ad or a short run that began and ended between two looks
    // would otherwise be missed.
    void Track() {
        if (sandbox::SandboxAdNetwork* ads = _game.Ads()) {
            const auto showing = ads->Showing();
            // Counted on the frame the ad appears, so one that stays up for 300 frames still
            // counts once.
            if (showing && !_lastShowing && *showing == Ostrevan::AdFormat::Interstitial) ++_interstitials;
            _lastShowing = showing.has_value();
            const int rewards = ads->Counters().rewards;
            // Adds what the counter has gained since the last frame: 2 then 3 adds one video. The
            // floor at 0 keeps a counter that drops from lowering the total.
            _videos += std::max(0, rewards - _lastRewards);
            _lastRewards = rewards;
        }
        const game::GameManager* flow = game::Managers::Game();
        if (flow == nullptr) return;
        if (flow->IsPlaying() && !_attempt) BeginAttempt(*flow);
        // The stage level tells the result: an attempt begun at level 7 is won if the level is 8
        // once play stops, and lost if it is still 7.
        if (!flow->IsPlaying() && _attempt) EndAttempt(flow->Level > _attempt->stage ? "won" : "lost");
    }

    void BeginAttempt(const game::GameManager& flow) {
        AttemptRow row;
        row.player = _setup.id;
        row.policy = _setup.policy;
        row.seed = _setup.seed;
        row.stage = flow.Level;
        // After two tries at stage 12 a third gets number 3, while a different stage starts again
        // at 1.
        row.attempt = flow.Level == _stageOfTries ? _tries + 1 : 1;
        row.coinsBefore = game::Managers::Data().GetCoin();
        row.woodBefore = game::Managers::Wood() ? game::Managers::Wood()->GetWoodCount() : 0;
        for (int level : game::Managers::Data().UnitData) {
            // Entries below 0 are not units. Levels 0 and 2 make the army "0 2" with a strength of
            // 5 + 20 = 25.
            if (level < 0) continue;
            row.army += (row.army.empty() ? "" : " ") + std::to_string(level);
            row.armyStrength += UnitHitPoints(level);
        }
        // The enemies are those in the world on the first frame of the run, taken at their full
        // hit points.
        for (const game::Enemy* enemy : _game.World().FindObjectsOfType<game::Enemy>()) {
            ++row.enemies;
            row.enemyStrength += static_cast<double>(enemy->GetMaxHP());
        }
        row.boss = game::Managers::Stage() != nullptr && game::Managers::Stage()->IsBossStage();
        _attemptStart = PlaySeconds();
        _attempt = row;
    }

    // Needs an open attempt. It is cleared at once, so that Track can begin another the next time
    // a run is playing.
    void EndAttempt(const std::string& result) {
        AttemptRow row = *_attempt;
        _attempt.reset();
        row.result = result;
        row.coinsAfter = game::Managers::Data().GetCoin();
        row.woodAfter = game::Managers::Wood() ? game::Managers::Wood()->GetWoodCount() : 0;
        row.seconds = PlaySeconds() - _attemptStart;
        row.playSeconds = PlaySeconds();
        // Both ad figures are the player's totals so far, not those of this attempt alone.
        row.videos = _videos;
        row.interstitials = _interstitials;
        if (const game::GameManager* flow = game::Managers::Game()) {
            row.starterShown = flow->IsShowStarterPack;
            row.starterClaimed = flow->IsStarterPackGranted();
        }
        _settleUntil = _game.Frame() + kSettleFrames;
        _stageOfTries = row.stage;
        _tries = row.attempt;
        ++_outcome.attempts;
        if (result == "won") {
            // Winning stage 9 makes 10 the stage reached, and with a restart every 5 stages that
            // sets the flag. Play carries out the restart later, as this may be called in the
            // middle of a touch.
            _outcome.stageReached = std::max(_outcome.stageReached, row.stage + 1);
            if (_setup.restartEvery > 0 && _outcome.stageReached % _setup.restartEvery == 0) _restartDue = true;
        }
        if (_sinks.attempt) _sinks.attempt(row);
    }

    // Delivers the event and runs one frame with tracking. SimGame::Tap steps the game without it,
    // so it is not used here.
    void Touch(PointerAction action, glm::vec2 at) {
        _game.Pointer(action, at);
        Advance();
    }

    // When the target cannot be found this returns without running a frame; time then moves on
    // through the pause that Play adds.
    void Perform(const Action& action, const Observation& seen) {
        switch (action.kind) {
        case Action::Kind::Wait:
            Advance();
            return;
        case Action::Kind::TapButton: {
            const auto button = seen.buttons.find(action.button);
            if (button == seen.buttons.end()) return;
            Touch(PointerAction::Down, button->second);
            Touch(PointerAction::Up, button->second);
            return;
        }
        case Action::Kind::TapCell:
            if (const auto at = _reader.CellPoint(action.from)) {
                Touch(PointerAction::Down, *at);
                Touch(PointerAction::Up, *at);
            }
            return;
        case Action::Kind::HoldWood:
            if (!seen.woodButton) return;
            Touch(PointerAction::Down, *seen.woodButton);
            // The button is down for the frame of the press and `frames` more, and one further
            // frame lets it go: 30 makes 32 frames in all.
            for (int i = 0; i < action.frames; ++i) Advance();
            Touch(PointerAction::Up, *seen.woodButton);
            return;
        case Action::Kind::Merge:
        case Action::Kind::Sell: {
            const auto from = _reader.CellPoint(action.from);
            if (!from) return;
            Touch(PointerAction::Down, *from);
            // The bin comes out once a unit is picked up.
            const auto to = action.kind == Action::Kind::Merge ? _reader.CellPoint(action.to) : _reader.SellBinPoint();
            // With no target in sight the drag ends where it began, so the pointer is still
            // released and no press is left hanging.
            const glm::vec2 end = to.value_or(*from);
            for (int i = 1; i <= kDragFrames; ++i) {
                // Moves in equal parts and lands exactly on the end, as the last fraction is 8/8:
                // from x 100 to 180 it passes 110, 120 and so on.
                Touch(PointerAction::Move, *from + (end - *from) * (static_cast<float>(i) / kDragFrames));
            }
            Touch(PointerAction::Up, end);
            return;
        }
        }
    }

    // The board on screen and the board in the save part ways: a unit that
    // is not there comes back at the next launch, or one that is there is
    // lost with it. Flagged once a player, when it lasts past the animations.
    void WatchBoard(const Observation& seen) {
        // During a run, in the lobby, in a merge or under an ad the two boards may differ for good
        // reason, so these looks do not count.
        const bool settled = !seen.playing && !seen.lobby && !seen.merging && seen.ad == Observation::Ad::None;
        if (!settled || seen.board == seen.saved || _boardFlagged) {
            // One look at which the boards agree starts the wait afresh, so the difference has to
            // hold at every look for the whole time.
            _boardApartSince.reset();
            return;
        }
        if (!_boardApartSince) _boardApartSince = PlaySeconds();
        if (PlaySeconds() - *_boardApartSince < kBoardApartSeconds) return;
        _boardFlagged = true;
        auto text = [](const std::vector<int>& cells) {
            std::string line;
            for (int value : cells) line += (line.empty() ? "" : ",") + std::to_string(value);
            return line;
        };
        Report("board-mismatch", fmt::format("the board shows {} but the save holds {}", text(seen.board),
                                             text(seen.saved)));
    }

    // Merges, sells and waits have an empty key, so they are not listed as dead touches.
    static std::string TouchKey(const Action& action) {
        switch (action.kind) {
        case Action::Kind::TapButton: return action.button;
        case Action::Kind::TapCell: return "cell " + std::to_string(action.from);
        case Action::Kind::HoldWood: return kWoodKey;
        default: return {};
        }
    }

    Observation WithoutFutile(const Observation& seen) const {
        if (_futile.empty()) return seen;
        Observation kept = seen;
        // A key does not say what kind of touch it was, so each one is tried against the buttons,
        // the wood button and the rewarded cells.
        for (const std::string& key : _futile) {
            kept.buttons.erase(key);
            if (key == kWoodKey) kept.woodButton.reset();
            std::erase_if(kept.rewardedCells, [&](int cell) { return key == "cell " + std::to_string(cell); });
        }
        return kept;
    }

    // Both are references to the caller's objects, which must outlive the player.
    const PlayerSetup& _setup;
    const PlayerSinks& _sinks;
    std::set<std::string> _futile;
    std::string _lastTouch;
    std::uint64_t _lastView = 0;
    double _futileSince = 0.0;
    std::optional<double> _boardApartSince;
    bool _boardFlagged = false;
    std::int64_t _settleUntil = 0;
    std::unique_ptr<Policy> _policy;
    Rng _rng;
    SimGame _game;
    // Holds a reference to `_game`, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    ScreenReader _reader;
    StallWatch _stalls;
    PlayerOutcome _outcome;
    std::optional<AttemptRow> _attempt;
    double _attemptStart = 0.0;
    // The stage and number of the last finished attempt, from which the next one at the same stage
    // counts on. No stage is -1, so the first attempt gets number 1.
    int _stageOfTries = -1;
    int _tries = 0;
    int _videos = 0;
    int _interstitials = 0;
    int _lastRewards = 0;
    bool _lastShowing = false;
    bool _restartDue = false;
};

}  // namespace

// Runs in the calling thread and returns once the player has stopped. A null policy means the one
// the setup names.
PlayerOutcome PlayPlayer(const PlayerSetup& setup, const PlayerSinks& sinks, std::unique_ptr<Policy> policy) {
    Player player(setup, sinks, std::move(policy));
    return player.Play();
}

}  // namespace lab
