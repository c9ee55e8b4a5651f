/*
 * Runs the balance lab: a parent process hands numbered players to worker processes and then puts
 * their files together, while join does the last step for runs already finished. RunLabCommand
 * parses the options for both roles, and the hidden --worker option leads to RunWorker instead of
 * RunParent. Workers append to files of their own under parts and print short progress lines,
 * which the parent reads to move the bar, hand out the next player and notice a crash. The parts
 * are collected after the last worker has gone.
 */
#include "lab/lab_command.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/asset_dir.h"
#include "lab/attempt_table.h"
#include "lab/lab_settings.h"
#include "lab/overrides.h"
#include "lab/progress_bar.h"
#include "lab/replay_command.h"
#include "lab/run_outputs.h"
#include "lab/sim_player.h"
#include "lab/summary.h"
#include "lab/worker_process.h"

namespace lab {
namespace {

// This status is for a request that cannot be carried out as given, such as an unknown policy or
// an empty shard; the one below is for a run that failed along the way.
constexpr int kExitBadCommandLine = 2;
constexpr int kExitFailed = 1;

std::filesystem::path PartsDir(const LabSettings& s) { return s.out / "parts"; }

template <class... Args>
int Fail(int status, fmt::format_string<Args...> format, Args&&... args) {
    fmt::print(stderr, "mergelane lab: {}\n", fmt::format(format, std::forward<Args>(args)...));
    return status;
}

// An empty string means the text is accepted, as CLI11 expects of a check. The eof test makes N
// run to the end of the text: "2/4" passes, while "2/4x", "0/4" and "5/4" are refused.
std::string CheckShard(const std::string& text) {
    int k = 0, n = 0;
    char slash = 0;
    std::istringstream in(text);
    if (!(in >> k >> slash >> n) || slash != '/' || !in.eof() || n < 1 || k < 1 || k > n) {
        return fmt::format("expected K/N with 1 <= K <= N, got '{}'", text);
    }
    return {};
}

// ---- one worker: the players the parent hands it, one after the other ----

// The parent writes a player's number a line on the worker's standard input
// whenever the worker is free, and closes it when none is left: players take
// from minutes to an hour of game time, so a fixed share would leave cores
// idle at the end while one worker plays on through its long ones.
int RunWorker(const LabSettings& s) {
    const int worker = *s.worker;
    std::filesystem::create_directories(PartsDir(s));
    const auto attemptsFile = PartsDir(s) / fmt::format("attempts-{}.csv", worker);
    // A worker started again with the same number after a crash finds its file here and appends to
    // it. A second header in the middle would be read as a damaged row.
    const bool fresh = !std::filesystem::exists(attemptsFile);
    std::ofstream attempts(attemptsFile, std::ios::app);
    if (fresh) attempts << AttemptHeader() << '\n';
    std::ofstream findings(PartsDir(s) / fmt::format("findings-{}.jsonl", worker), std::ios::app);
    std::ofstream players(PartsDir(s) / fmt::format("players-{}.jsonl", worker), std::ios::app);
    if (!attempts || !findings || !players) return Fail(kExitFailed, "cannot write in {}", PartsDir(s).string());
    game::Balance balance = game::Balance::Defaults();
    // The overrides are laid over the defaults and set before the first player begins, so all
    // games of this worker play with one balance.
    if (std::string error = ApplyOverrides(s.overrides, balance); !error.empty()) return Fail(kExitBadCommandLine, "{}", error);
    game::Balance::Set(balance);

    // Reading blocks until the parent sends a number, and the loop ends when the parent closes the
    // pipe.
    for (int player = 0; std::cin >> player;) {
        if (player < s.FirstPlayer() || player >= s.LastPlayer()) continue;
        // Policy and seed are looked up by player number, so the parent can name the same ones
        // when it reports a crash. The limit in hours becomes seconds here: 2 hours are 7200.
        PlayerSetup setup{.id = player,
                        .policy = s.PolicyOf(player),
                        .seed = s.SeedOf(player),
                        .dataDir = s.out / "players" / std::to_string(player),
                        .startStore = s.startStore,
                        .replay = s.out / "players" / fmt::format("{}.replay", player),
                        .balance = s.overrides,
                        .assets = s.assets,
                        .stages = s.stages,
                        .maxAttempts = s.maxAttempts,
                        .maxGameSeconds = s.maxGameHours * 3600.0,
                        .restartEvery = s.restartEvery,
                        .stallBounds = {.attemptSeconds = s.attemptBoundSeconds,
                                        .stillSeconds = s.stillBoundSeconds}};
        // The player must not begin with files left in its directory by an earlier game.
        std::filesystem::remove_all(setup.dataDir);
        std::filesystem::create_directories(setup.replay->parent_path());
        fmt::print("begin {}\n", player);
        // Standard output is a pipe here and would be buffered in large pieces. Without the flush
        // the parent would see progress late, and a crash would lose the lines still held.
        std::fflush(stdout);
        bool flagged = false;
        const PlayerSinks sinks{
            .attempt =
                [&](const AttemptRow& row) {
                    // Each row is flushed as it comes, so the attempts before a crash stay in the
                    // file.
                    attempts << AttemptLine(row) << '\n';
                    attempts.flush();
                    // A won attempt reports the stage after it: winning stage 7 sends 8, losing it
                    // sends 7.
                    fmt::print("attempt {} {}\n", player, row.stage + (row.result == "won" ? 1 : 0));
                    std::fflush(stdout);
                },
            .finding =
                [&](const Finding& finding) {
                    flagged = true;
                    findings << FindingJson(finding).dump() << '\n';
                    findings.flush();
                }};
        const PlayerOutcome outcome = PlayPlayer(setup, sinks);
        // This line is written once play has ended, so a player whose game crashes the worker has
        // attempt rows but no line here; the parent adds a crash finding for it.
        players << PlayerJson({player, setup.policy, setup.seed, outcome}).dump() << '\n';
        players.flush();
        // A flagged player's data directory and replay are kept to look into.
        if (!flagged && !outcome.stopped.starts_with("error")) {
            std::filesystem::remove_all(setup.dataDir);
            if (!s.keepReplays) std::filesystem::remove(*setup.replay);
        }
        // The parent takes this line as the player being finished and answers with the next one.
        // It therefore comes after the files are flushed and the directory is dealt with.
        fmt::print("end {} {} {:.0f}\n", player, outcome.stageReached, outcome.playSeconds);
        std::fflush(stdout);
    }
    return 0;
}

// ---- the parent: workers, progress, and the files put together ----

template <class Visit>
void ForEachPart(const std::filesystem::path& dir, std::string_view prefix, Visit visit) {
    // The paths are gathered and sorted because a directory is listed in no fixed order. The order
    // is by text, so attempts-10.csv comes before attempts-2.csv, but it is the same for the same
    // set of files. A missing directory visits nothing.
    std::vector<std::filesystem::path> parts;
    if (!std::filesystem::is_directory(dir)) return;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with(prefix)) parts.push_back(entry.path());
    }
    std::sort(parts.begin(), parts.end());
    for (const auto& part : parts) visit(part);
}

// The workers' files in DIR/parts: their attempt rows, to be merged, and the
// players' outcomes and findings.
std::vector<AttemptSource> CollectParts(const std::filesystem::path& parts, Outcomes& c) {
    // The sources carry no policy prefix, so a player number found in two of them stops the merge.
    // Within a file the players must rise, which rests on the queue handing numbers out in rising
    // order.
    std::vector<AttemptSource> sources;
    ForEachPart(parts, "attempts-", [&](const auto& file) { sources.push_back({.file = file}); });
    ForEachPart(parts, "players-", [&](const auto& file) {
        for (const auto& j : ReadJsonLines(file)) c.players.push_back(PlayerFrom(j));
    });
    ForEachPart(parts, "findings-", [&](const auto& file) {
        for (const auto& j : ReadJsonLines(file)) c.findings.push_back(FindingFrom(j));
    });
    return sources;
}

int RunParent(LabSettings s, const std::vector<std::string>& args) {
    const int players = s.LastPlayer() - s.FirstPlayer();
    if (players <= 0) return Fail(kExitBadCommandLine, "shard {}/{} of {} players holds none", s.shard + 1, s.shards,
                                  s.players);
    // Every player would stop at once without them: say so once, up front.
    if (const app::FoundAssets found = app::FindAssets(app::DefaultAssetPlaces(s.assets)); found.dir.empty()) {
        return Fail(kExitBadCommandLine, "{}", found.error);
    }
    // hardware_concurrency may return 0 when the count is unknown, so at least one core is
    // assumed.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // More workers than players would have nothing to do: 16 jobs for 3 players become 3. A count
    // of 0 or less means one worker per core.
    s.jobs = std::clamp(s.jobs > 0 ? s.jobs : cores, 1, players);
    std::error_code error;
    std::filesystem::create_directories(s.out, error);
    if (error) return Fail(kExitFailed, "cannot make {}: {}", s.out.string(), error.message());
    // Workers append to their part files, so rows left by an earlier run in the same directory
    // would be mixed into this one.
    std::filesystem::remove_all(PartsDir(s));
    std::filesystem::remove_all(s.out / "players");

    // The workers get the same command line, with the parent's count of jobs.
    std::vector<std::string> baseArgs;
    // Both spellings are dropped, "--jobs 8" together with its value and "--jobs=8" as one
    // argument, so that the count added below is the one the workers see.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--jobs") {
            ++i;
        } else if (!args[i].starts_with("--jobs=")) {
            baseArgs.push_back(args[i]);
        }
    }
    baseArgs.insert(baseArgs.end(), {"--jobs", std::to_string(s.jobs)});
    const auto start = std::chrono::steady_clock::now();
    std::vector<WorkerProcess> workers(static_cast<std::size_t>(s.jobs));
    std::vector<Finding> crashes;
    ProgressBar bar(players, s.stages);
    PlayerQueue queue{.next = s.FirstPlayer(), .last = s.LastPlayer()};
    for (int i = 0; i < s.jobs; ++i) {
        workers[i].index = i;
        if (!Spawn(workers[i], baseArgs)) return Fail(kExitFailed, "cannot start a worker process");
        queue.HandTo(workers[i]);
    }
    int running = s.jobs;
    while (running > 0) {
        // The list is rebuilt each round because finished workers drop out and a restarted one has
        // a new descriptor. The wait ends after half a second at the latest, so the bar is redrawn
        // even when no worker reports.
        std::vector<pollfd> fds;
        for (const WorkerProcess& w : workers) {
            if (w.out >= 0) fds.push_back({.fd = w.out, .events = POLLIN, .revents = 0});
        }
        ::poll(fds.data(), fds.size(), 500);
        for (WorkerProcess& w : workers) {
            if (w.out < 0) continue;
            // Workers are matched by descriptor, not by position, since those already closed have
            // no entry in the list.
            const auto polled = std::find_if(fds.begin(), fds.end(), [&](const pollfd& p) { return p.fd == w.out; });
            if (polled == fds.end() || polled->revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(w.out, buffer, sizeof buffer);
            if (got > 0) {
                // A read can end in the middle of a line, so the tail waits in pending for the
                // next one. After "attempt 12 8" with its line break and then "en", the first line
                // is handled and "en" is kept.
                w.pending.append(buffer, static_cast<std::size_t>(got));
                for (auto nl = w.pending.find('\n'); nl != std::string::npos; nl = w.pending.find('\n')) {
                    std::istringstream line(w.pending.substr(0, nl));
                    w.pending.erase(0, nl + 1);
                    std::string word;
                    int player = 0, stage = 0;
                    // A "begin" line has no third value and leads to no action. In an "end" line
                    // the third value is the stage reached, and the play seconds after it are not
                    // read.
                    line >> word >> player >> stage;
                    if (word == "attempt") {
                        bar.Stage(player, stage);
                        w.stage = stage;
                    }
                    if (word == "end") {
                        // Clearing this before asking the queue means that a worker left without a
                        // new player is not taken for one that crashed while playing.
                        w.current = -1;
                        bar.Done(player, stage);
                        queue.HandTo(w);
                    }
                }
                // The end of the output is looked for in a later round. A pipe reports its end
                // once it has been emptied, so the last lines of a dead worker are still handled
                // before its exit is.
                continue;
            }
            ::close(w.out);
            w.out = -1;
            // exchange leaves -1 behind, so the descriptor is not closed a second time.
            if (w.in >= 0) ::close(std::exchange(w.in, -1));
            int status = 0;
            ::waitpid(w.pid, &status, 0);
            const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            // A worker that left normally, or that failed with no player in hand, is not replaced.
            // The second case is printed, because no finding could name a player for it.
            if (clean || w.current < 0) {
                if (!clean) fmt::print(stderr, "mergelane lab: worker {} failed (status {})\n", w.index, status);
                --running;
                continue;
            }
            // The player it was playing crashed the game: flag it, go on after it.
            const std::string how = WIFSIGNALED(status) ? fmt::format("signal {}", WTERMSIG(status))
                                                        : fmt::format("exit status {}", WEXITSTATUS(status));
            // The dead worker could not write this finding itself, so the parent keeps it and adds
            // it to those collected from the parts. The stage is the last one the worker reported.
            crashes.push_back({.kind = "crash",
                               .player = w.current,
                               .policy = s.PolicyOf(w.current),
                               .seed = s.SeedOf(w.current),
                               .stage = w.stage,
                               .detail = "the game ended with " + how + " (its data directory is kept)",
                               .replay = (s.out / "players" / fmt::format("{}.replay", w.current)).string()});
            bar.Done(w.current, 0);
            // The new process takes over the same slot and index, so the running count stays as it
            // is. If it cannot start, the slot is given up and the other workers go on with the
            // queue.
            if (Spawn(w, baseArgs)) {
                queue.HandTo(w);
            } else {
                --running;
            }
        }
        bar.Draw();
    }
    bar.Finish();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // RUSAGE_CHILDREN covers children that have ended and been waited for, so this has to come
    // after the loop has reaped the workers.
    rusage workersUsed{};
    ::getrusage(RUSAGE_CHILDREN, &workersUsed);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    const double cpu = seconds(workersUsed.ru_utime) + seconds(workersUsed.ru_stime);
    Outcomes c;
    const std::vector<AttemptSource> sources = CollectParts(PartsDir(s), c);
    // The crashes must be added before WriteOutputs, which takes all findings through c.
    c.findings.insert(c.findings.end(), crashes.begin(), crashes.end());
    const std::string unwritten = WriteOutputs(
        s.out, sources, true, c,
        {.stallAttempts = s.stallAttempts,
         .report = s.report,
         .pace = Pace{.wallSeconds = wall, .cpuSeconds = cpu, .jobs = s.jobs},
         .about = {{"label", s.label}, {"overrides", s.overrides}, {"seed", s.seed}, {"stages", s.stages},
                   {"shard", fmt::format("{}/{}", s.shard + 1, s.shards)}}});
    if (!unwritten.empty()) return Fail(kExitFailed, "{}", unwritten);
    // A player whose game could not be set up played nothing: the run did
    // not do what it was asked, whatever else it wrote.
    const auto failed = std::find_if(c.players.begin(), c.players.end(),
                                     [](const PlayerLine& p) { return p.outcome.stopped.starts_with("error"); });
    if (failed != c.players.end()) {
        // Counting can begin at the first failed player, since find_if has passed over those
        // before it. The results are already written by now, but the exit status still tells a
        // script that the run fell short.
        const auto count = std::count_if(failed, c.players.end(),
                                         [](const PlayerLine& p) { return p.outcome.stopped.starts_with("error"); });
        return Fail(kExitFailed, "{} of {} players could not play (player {}: {}); their data directories are kept in {}",
                    count, c.players.size(), failed->player, failed->outcome.stopped, (s.out / "players").string());
    }
    return 0;
}

int RunJoin(int argc, char** argv) {
    CLI::App cli{"Puts the results of several lab runs (shards) together into one.", "mergelane lab join"};
    std::vector<std::string> dirs;
    std::string out;
    int stallAttempts = 20;
    bool noReport = false;
    cli.add_option("dirs", dirs, "Output directories of the runs")->required()->check(CLI::ExistingDirectory);
    cli.add_option("--out", out, "Where the joined results go")->required()->type_name("DIR");
    cli.add_option("--stall-attempts", stallAttempts, "A stage needing more attempts than this is a stall")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--no-report", noReport, "Write no report.html");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // For --help this prints the help and returns 0; for a real error it prints the message
        // and returns a nonzero status.
        return cli.exit(e);
    }
    // Runs of one balance are shards of one run; runs of several balances
    // are compared, each policy under each label.
    std::vector<std::string> labels;
    std::set<std::string> distinct;
    for (const std::string& dir : dirs) {
        // With exceptions off, a missing or broken summary gives a value that is not an object,
        // and the run is then labelled "base".
        const auto summary = nlohmann::json::parse(std::ifstream(std::filesystem::path(dir) / "summary.json"), nullptr, false);
        labels.push_back(summary.is_object() ? summary.value("label", "base") : "base");
        distinct.insert(labels.back());
    }
    Outcomes all;
    std::vector<AttemptSource> sources;
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        const std::filesystem::path dir = dirs[i];
        // Runs labelled base and cheap turn greedy into base/greedy and cheap/greedy. If all
        // labels agree, the names stay plain, and the merge then refuses a player number that
        // occurs in two runs.
        const std::string prefix = distinct.size() > 1 ? labels[i] + "/" : "";
        sources.push_back({.file = dir / "attempts.csv", .policyPrefix = prefix});
        for (const auto& j : ReadJsonLines(dir / "players.jsonl")) {
            all.players.push_back(PlayerFrom(j));
            // The merge puts the prefix on the attempt rows, so outcomes and findings get it here;
            // otherwise the same policy would go by two names.
            all.players.back().policy = prefix + all.players.back().policy;
        }
        for (const auto& j : ReadJsonLines(dir / "findings.jsonl")) {
            all.findings.push_back(FindingFrom(j));
            all.findings.back().policy = prefix + all.findings.back().policy;
        }
    }
    std::error_code made;
    std::filesystem::create_directories(out, made);
    if (made) return Fail(kExitFailed, "cannot make {}: {}", out, made.message());
    for (const std::string& dir : dirs) {
        std::error_code error;
        // The directory is made first because equivalent needs both paths to exist. It compares
        // what the paths lead to, so another spelling or a symbolic link is caught too, before
        // anything is written over a run's own files.
        if (std::filesystem::equivalent(dir, out, error)) {
            return Fail(kExitBadCommandLine, "--out {} is one of the runs joined: name a directory of its own", out);
        }
    }
    nlohmann::json joined = nlohmann::json::array();
    for (std::size_t i = 0; i < dirs.size(); ++i) joined.push_back({{"dir", dirs[i]}, {"label", labels[i]}});
    const std::string unwritten =
        WriteOutputs(out, sources, false, all,
                     {.stallAttempts = stallAttempts,
                      .report = !noReport,
                      .about = {{"label", distinct.size() == 1 ? *distinct.begin() : std::string("compared")},
                                {"joined", joined}}});
    return unwritten.empty() ? 0 : Fail(kExitFailed, "{}", unwritten);
}

}  // namespace

// Tells the caller whether RunCommandLine should take over. The two must accept the same
// arguments, because RunCommandLine treats whatever is neither lab nor a replay as a recording.
// Matching the bare name or the name with "=" keeps an argument such as --replays from counting.
bool TakesCommandLine(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "lab") return true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--replay" || arg.starts_with("--replay=") || arg == "--record" || arg.starts_with("--record=")) {
            return true;
        }
    }
    return false;
}

int RunCommandLine(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "lab") return RunLabCommand(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A replay wins over a recording when both options are given, whatever their order.
        if (arg == "--replay" || arg.starts_with("--replay=")) return RunReplayCommand(argc, argv);
    }
    return RunRecordedGame(argc, argv);
}

int RunLabCommand(int argc, char** argv) {
    // The arguments are shifted so that "join" stands where the parser expects the program's name;
    // the parse further down does the same with "lab".
    if (argc >= 3 && std::string_view(argv[2]) == "join") return RunJoin(argc - 2, argv + 2);

    LabSettings s;
    CLI::App cli{"The balance lab: simulated players play the real game headless, and the results are written "
                 "as attempts.csv, summary.json and report.html.",
                 "mergelane lab"};
    cli.footer("`mergelane lab join DIR... --out DIR` puts the results of several shards together.");
    std::string out, policies = "greedy,watcher,seller,human", shard = "1/1", startStore;
    cli.add_option("--players", s.players, "Simulated players, shared among the policies")
        ->check(CLI::Range(1, 100'000'000))
        ->capture_default_str();
    cli.add_option("--stages", s.stages, "Each player plays until this stage level")->check(CLI::Range(1, 1'000'000))
        ->capture_default_str();
    cli.add_option("--out", out, "Directory of the results")->required()->type_name("DIR");
    cli.add_option("--policies", policies, "Comma-separated: greedy, watcher, seller, human")
        ->capture_default_str();
    cli.add_option("--seed", s.seed, "Seed of the first player (each player's follows from it)")
        ->capture_default_str();
    cli.add_option("--jobs", s.jobs, "Worker processes (default one per core)")->check(CLI::Range(1, 4096));
    cli.add_option("--max-attempts", s.maxAttempts, "Stage attempts per player at most")
        ->check(CLI::Range(1, 100'000'000))
        ->capture_default_str();
    cli.add_option("--max-hours", s.maxGameHours, "Game hours per player at most")->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--restart-every", s.restartEvery,
                   "Quit and relaunch each player's game after every this many stages won (0: never)")
        ->check(CLI::Range(0, 1'000'000))
        ->capture_default_str();
    cli.add_option("--stall-attempts", s.stallAttempts, "A stage needing more attempts than this is a stall")
        ->check(CLI::Range(1, 100'000'000))
        ->capture_default_str();
    cli.add_option("--attempt-bound", s.attemptBoundSeconds, "Game seconds after which an attempt is a soft lock")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--still-bound", s.stillBoundSeconds,
                   "Game seconds of a screen no touch changes after which the game is a soft lock")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    std::string assets;
    cli.add_option("--assets", assets, "The game's assets folder (default: found as the game finds it)")
        ->type_name("DIR");
    cli.add_option("--start-store", startStore, "Every player starts from this prefs fixture instead of a fresh install")
        ->check(CLI::ExistingFile);
    std::string overrides;
    cli.add_option("--overrides", overrides, "A JSON file of balance values the lab's games play with instead")
        ->check(CLI::ExistingFile);
    cli.add_option("--label", s.label, "The name of this run in a report that joins several (default: base, or the overrides file's name)")
        ->capture_default_str();
    cli.add_option("--shard", shard, "Play shard K of N of the players (their output is complete on its own)")
        ->type_name("K/N")
        ->check(CheckShard)
        ->capture_default_str();
    bool noReport = false;
    cli.add_flag("--no-report", noReport, "Write no report.html");
    cli.add_flag("--keep-replays", s.keepReplays,
                 "Keep every player's replay in DIR/players (those of flagged players are always kept)");
    int worker = -1;
    // The empty group keeps the option out of the help. Its default of -1 means this process is
    // the parent.
    cli.add_option("--worker", worker)->group("");
    try {
        cli.parse(argc - 1, argv + 1);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    s.out = out;
    s.report = !noReport;
    if (!overrides.empty()) {
        if (std::string error = ReadOverrides(overrides, s.overrides); !error.empty()) {
            return Fail(kExitBadCommandLine, "{}", error);
        }
        // Without --label the run is named after the file: tuning/cheap.json gives "cheap". This
        // keeps runs of different override files apart when they are joined.
        if (cli.count("--label") == 0) s.label = std::filesystem::path(overrides).stem().string();
    }
    // An absolute path no longer depends on the directory from which it is opened later.
    if (!startStore.empty()) s.startStore = std::filesystem::absolute(startStore);
    if (!assets.empty()) s.assets = std::filesystem::absolute(assets);
    // For "greedy,human" the names start at 0 and 7, and the loop ends at 13. Because at may equal
    // the length, a trailing comma or an empty list gives an empty name, which is refused as
    // unknown.
    for (std::size_t at = 0; at <= policies.size();) {
        const std::size_t comma = std::min(policies.find(',', at), policies.size());
        const std::string name = policies.substr(at, comma - at);
        const auto& known = PolicyNames();
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            return Fail(kExitBadCommandLine, "unknown policy '{}' (known: greedy, watcher, seller, human)", name);
        }
        s.policies.push_back(name);
        at = comma + 1;
    }
    {
        const auto slash = shard.find('/');
        // The shard is counted from 0 inside, so "2/4" becomes shard 1 of 4. CheckShard has
        // already run on a given value, so both halves are numbers.
        s.shard = std::stoi(shard.substr(0, slash)) - 1;
        s.shards = std::stoi(shard.substr(slash + 1));
    }
    // The roles part after all options are read, so a worker has its overrides, policies and shard
    // worked out by the same steps as its parent.
    if (worker >= 0) {
        s.worker = worker;
        return RunWorker(s);
    }
    // The whole command line is kept, program name and "lab" included, as RunParent builds the
    // workers' arguments from it.
    std::vector<std::string> args(argv, argv + argc);
    return RunParent(s, args);
}

}  // namespace lab
