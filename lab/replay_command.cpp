/*
 * Plays a recorded game back to check that it comes out the same, and runs a game while recording
 * it. RunReplayCommand runs the game once for each launch in the replay, with a ReplayPlayer
 * working through that launch's records and one PlaybackResult carrying the outcome from run to
 * run. RunRecordedGame hands the command line to the game with its seed and clock fixed, while a
 * ReplayRecorder is given the writer for the file. Both wrap the setup's buildScene, so the replay
 * side is started before the scene is built.
 */
#include "lab/replay_command.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/game_setup.h"
#include "app/iso_time.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/prefs/prefs.h"
#include "lab/overrides.h"
#include "lab/replay_file.h"
#include "lab/replay_systems.h"
#include "sandbox/sandbox_services.h"

namespace lab {
namespace {

constexpr int kExitDiverged = 1;
constexpr int kExitBad = 2;

// A temporary directory that lives as long as the object. mkdtemp fills in the X's of the pattern
// in place; if it fails, `path` stays empty, which the user of the object has to test. Removal
// reports into an error code, so the destructor does not throw over a file that cannot be deleted.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mergelane-replay-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// The store as a prefs fixture: what the game starts from.
nlohmann::json StoreFixture() {
    nlohmann::json store = nlohmann::json::object();
    auto put = [&](const std::string& key, const engine::PrefValue& value) {
        std::visit([&](const auto& v) { store[key] = v; }, value);
    };
    for (const auto& [key, value] : engine::Prefs::Stored()) put(key, value);
    // Pending changes go over the stored values, so this order matters: a pending value replaces
    // the stored one, and a pending entry without a value takes its key out.
    for (const auto& [key, value] : engine::Prefs::Pending()) {
        if (value) {
            put(key, *value);
        } else {
            store.erase(key);
        }
    }
    return store;
}

}  // namespace

int RunReplayCommand(int argc, char** argv) {
    CLI::App cli{"Plays a replay back and checks that the game comes out the same.", "mergelane --replay"};
    std::string file;
    bool headless = false, cutShort = false;
    cli.add_option("--replay", file, "The replay to play")->required()->type_name("FILE");
    cli.add_flag("--headless", headless, "Play it without a window");
    cli.add_flag("--cut-short", cutShort, "Play a replay without its end (a game that crashed) as far as it goes");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    Replay replay;
    std::string error;
    if (!ReadReplay(file, replay, error, cutShort)) {
        fmt::print(stderr, "mergelane: {}\n", error);
        return kExitBad;
    }
    game::Balance balance = game::Balance::Defaults();
    if (std::string why = ApplyOverrides(replay.header.balance, balance); !why.empty()) {
        fmt::print(stderr, "mergelane: replay {} is damaged: its balance: {}\n", file, why);
        return kExitBad;
    }
    // Set once before the first launch, so all launches of the replay run under the recorded
    // balance.
    game::Balance::Set(balance);
    const ScratchDir scratch;
    if (scratch.path.empty()) {
        fmt::print(stderr, "mergelane: no scratch directory for the replay's game\n");
        return kExitBad;
    }
    // Positions of the launch records. A launch owns the records from its own position up to the
    // next launch: with launches at 0 and 40 among 100 records, the ranges are [0, 40) and [40,
    // 100).
    std::vector<std::size_t> launches;
    for (std::size_t i = 0; i < replay.records.size(); ++i) {
        if (replay.records[i].kind == 'l') launches.push_back(i);
    }
    const bool hasEnd = replay.records.back().kind == 'e';
    const std::int64_t endFrame = replay.records.back().frame;
    PlaybackResult result;
    // Launches are played in order, and a divergence stops the loop, since later launches would
    // start from a game that is already different.
    for (std::size_t n = 0; n < launches.size() && !result.divergedAt; ++n) {
        const ReplayRecord& launch = replay.records[launches[n]];
        const std::size_t last = n + 1 < launches.size() ? launches[n + 1] : replay.records.size();
        // The last launch runs into the end frame, whose start the end hash is checked at.
        const std::int64_t until = n + 1 < launches.size() ? replay.records[last].frame : endFrame + 1;
        app::Options options;
        options.headless = headless;
        // The same directory serves each launch, so whatever one leaves there is in place for the
        // next.
        options.dataDir = scratch.path / "data";
        options.seed = launch.seed;
        options.now = app::ParseIsoUtc(launch.text);
        options.screenWidth = replay.header.width;
        options.screenHeight = replay.header.height;
        // Record frames count through the whole recording, while a run needs its own length. A
        // launch at frame 500 followed by one at 1200 runs 700 frames; if the second is the last
        // and the end is at 2000, it runs 2001 - 1200 = 801.
        options.frames = until - launch.frame;
        if (!options.now) {
            fmt::print(stderr, "mergelane: replay {} is damaged: launch at frame {} has no wall clock\n", file,
                       launch.frame);
            return kExitBad;
        }
        // Only the first launch is given the recorded store. Giving it to later ones would put
        // back the starting values over what the earlier launches had changed.
        if (n == 0 && !replay.header.store.empty()) {
            options.prefsFixture = scratch.path / "start-store.json";
            std::ofstream(*options.prefsFixture) << replay.header.store.dump();
        }
        // The hooks are made before the player exists, so they share this slot, which buildScene
        // fills. Until then it holds null, and each hook tests it first.
        auto player = std::make_shared<ReplayPlayer*>(nullptr);
        app::GameSetup setup = app::MergelaneSetup([&, player, n](sandbox::SandboxServices& services) {
            if (n == 0) services.Ads().Configure(AdSettingsFrom(replay.header.ads));
            if (*player) (*player)->WatchAds(&services.Ads());
        });
        setup.beforeStep = [player](engine::World&) {
            if (*player) (*player)->BeforeStep();
        };
        const auto build = setup.buildScene;
        // The captures by reference are good only within this pass of the loop, which is enough
        // because RunGame is called in it. The original buildScene was copied out above, as this
        // assignment replaces it.
        setup.buildScene = [&, build, player, n, last](engine::World& world) {
            *player = &world.System<ReplayPlayer>();
            world.System<engine::AppLifecycle>().SetRunsInBackground(replay.header.background);
            (*player)->Start(replay, launches[n], last, launch.frame, result);
            build(world);
        };
        engine::Log::SetStderrEcho(false);
        const int status = app::RunGame(options, setup);
        // A failed run passes its own status on, ahead of any divergence noted during it.
        if (status != 0) {
            fmt::print(stderr, "mergelane: the replay's game ended with status {} in its launch at frame {}\n",
                       status, launch.frame);
            return status;
        }
    }
    if (result.divergedAt) {
        fmt::print(stderr, "mergelane: replay {} diverges at frame {}: {}\n", file, *result.divergedAt,
                   result.divergence);
        return kExitDiverged;
    }
    // A recording without an end record has no end to reach, so `ended` is not asked for and
    // playing as far as it goes counts as success.
    if (!hasEnd) {
        fmt::print(stderr, "replay {}: played to frame {}, where the recording stops, {} state hashes as recorded\n",
                   file, endFrame, result.hashesChecked);
        return 0;
    }
    if (!result.ended) {
        fmt::print(stderr, "mergelane: replay {} was not played to its end (frame {})\n", file, endFrame);
        return kExitDiverged;
    }
    fmt::print(stderr, "replay {}: {} frames in {} launch(es) played, {} state hashes as recorded\n", file, endFrame,
               launches.size(), result.hashesChecked);
    return 0;
}

int RunRecordedGame(int argc, char** argv) {
    // --record FILE is the replay's; the rest is the game's, with a seed and
    // a wall clock made explicit so that the game can be played again.
    std::vector<std::string> args;
    std::string file;
    bool seeded = false, clocked = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--record" && i + 1 < argc) {
            file = argv[++i];
            continue;
        }
        if (arg.starts_with("--record=")) {
            file = std::string(arg.substr(9));
            continue;
        }
        // Both spellings count, "--seed 7" and "--seed=7", so a value the user gave is not joined
        // by a second one below.
        seeded = seeded || arg == "--seed" || arg.starts_with("--seed=");
        clocked = clocked || arg == "--now" || arg.starts_with("--now=");
        args.emplace_back(arg);
    }
    if (file.empty()) {
        fmt::print(stderr, "mergelane: --record needs a FILE\n");
        return kExitBad;
    }
    if (!seeded) args.insert(args.end(), {"--seed", std::to_string(std::random_device{}())});
    // The clock is cut to whole seconds and passed as text. The header is later written from the
    // value the game parsed, so the game and its replay start from the same moment.
    if (!clocked) {
        args.insert(args.end(),
                    {"--now", app::FormatIsoUtc(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()))});
    }
    // These pointers lead into the strings of `args`, which must not change from here until the
    // parse is done.
    std::vector<const char*> argvGame;
    for (const std::string& arg : args) argvGame.push_back(arg.c_str());
    const app::ParsedCommandLine parsed = app::ParseCommandLine(static_cast<int>(argvGame.size()), argvGame.data());
    // A set status means the command line is already settled and no game is to be run.
    if (parsed.exitStatus) return *parsed.exitStatus;
    if (parsed.options.demo) {
        fmt::print(stderr, "mergelane: --record records the game, not the demo scene\n");
        return kExitBad;
    }

    auto writer = std::make_shared<ReplayWriter>();
    auto recorder = std::make_shared<ReplayRecorder*>(nullptr);
    app::GameSetup setup = app::MergelaneSetup([recorder](sandbox::SandboxServices& services) {
        if (*recorder) (*recorder)->WatchAds(&services.Ads());
    });
    const auto build = setup.buildScene;
    const app::Options options = parsed.options;
    bool opened = true;
    // The header is put together here, inside the running game, to take the screen size and the
    // store as they are before the scene is built. Seed and clock can be read without a test
    // because the arguments above include both.
    setup.buildScene = [&, build, writer, recorder](engine::World& world) {
        const ReplayHeader header{.seed = *options.seed,
                                  .width = engine::Screen::Width(),
                                  .height = engine::Screen::Height(),
                                  .now = app::FormatIsoUtc(*options.now),
                                  .store = StoreFixture(),
                                  .ads = AdSettingsJson({}),
                                  .background = world.System<engine::AppLifecycle>().RunsInBackground()};
        // If the file cannot be opened, the recorder slot stays null and the game still plays,
        // unrecorded; the failure is reported once it ends.
        opened = writer->Open(file, header);
        if (opened) {
            *recorder = &world.System<ReplayRecorder>();
            (*recorder)->Start(*writer, 0, header.hashEvery, true);
            // Playback finds its runs by these records and takes the seed and clock from them, not
            // from the header, so even a game launched once needs one.
            writer->Write({.frame = 0, .kind = 'l', .text = header.now, .seed = header.seed});
        }
        build(world);
    };
    const int status = app::RunGame(options, setup);
    if (!opened) {
        fmt::print(stderr, "mergelane: the replay {} could not be written\n", file);
        // The game's own failure status wins; only a run that ended well is turned into the status
        // for an unwritten replay.
        return status == 0 ? kExitBad : status;
    }
    writer->Close();
    return status;
}

}  // namespace lab
