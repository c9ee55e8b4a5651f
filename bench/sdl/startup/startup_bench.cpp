// Start-up of the game beside the bare window program: launch to exit after
// one frame, run in alternation so that a busy moment of the machine falls on
// all, with the wall time and the peak resident memory of each run. The bare
// window is run twice over: as it is, and drawing one triangle with one shader
// program, which shows what the renderer charges for any drawing at all.
// The video driver is the caller's (SDL_VIDEODRIVER=offscreen, xvfb-run).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace {

struct Run {
    double seconds = 0.0;
    double peakMb = 0.0;
};

// One run of `argv` with its output thrown away; nothing when it did not exit 0.
std::optional<Run> Launch(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return Run{std::chrono::duration<double>(end - start).count(), usage.ru_maxrss / 1024.0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Summary {
    std::vector<double> seconds, peakMb;
    void Add(const Run& run) {
        seconds.push_back(run.seconds);
        peakMb.push_back(run.peakMb);
    }
};

void PrintRow(const char* name, const Summary& summary) {
    fmt::print("{:<12} {:>9.4f} {:>9.4f} {:>9.4f} {:>10.1f}\n", name, Median(summary.seconds),
               *std::min_element(summary.seconds.begin(), summary.seconds.end()),
               *std::max_element(summary.seconds.begin(), summary.seconds.end()), Median(summary.peakMb));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Start-up of mergelane beside a bare OpenGL window, in paired runs"};
    int runs = 12;
    std::string game = MERGELANE_GAME_PATH;
    std::string bare = MERGELANE_BARE_WINDOW_PATH;
    std::vector<std::string> gameArgs;
    cli.add_option("--runs", runs, "Pairs of runs")->check(CLI::Range(1, 1000));
    cli.add_option("--game", game, "The game executable")->check(CLI::ExistingFile);
    cli.add_option("--bare", bare, "The bare window executable")->check(CLI::ExistingFile);
    cli.add_option("game-args", gameArgs, "More arguments for the game (after --), e.g. --demo");
    CLI11_PARSE(cli, argc, argv);

    const auto dataDir = std::filesystem::temp_directory_path() / fmt::format("mergelane-startup-{}", getpid());
    std::filesystem::create_directories(dataDir);
    std::vector<std::string> gameArgv = {game, "--frames", "1", "--data-dir", dataDir.string()};
    gameArgv.insert(gameArgv.end(), gameArgs.begin(), gameArgs.end());
    const std::vector<std::string> bareArgv = {bare};
    const std::vector<std::string> drawingArgv = {bare, "--draw"};

    // One of each first, unmeasured: the store is made, the files are cached.
    const bool warm = Launch(bareArgv) && Launch(drawingArgv) && Launch(gameArgv);
    Summary bareRuns, drawingRuns, gameRuns;
    std::vector<double> ratios;
    for (int i = 0; warm && i < runs; ++i) {
        const auto b = Launch(bareArgv);
        const auto d = Launch(drawingArgv);
        const auto g = Launch(gameArgv);
        if (!b || !d || !g) {
            fmt::print(stderr, "startup_bench: a run failed ({})\n", !g ? game : bare);
            std::filesystem::remove_all(dataDir);
            return 1;
        }
        bareRuns.Add(*b);
        drawingRuns.Add(*d);
        gameRuns.Add(*g);
        ratios.push_back(g->seconds / b->seconds);
    }
    std::filesystem::remove_all(dataDir);
    if (!warm) {
        fmt::print(stderr, "startup_bench: the first runs failed (no display? set SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }

    const char* driver = std::getenv("SDL_VIDEODRIVER");
    fmt::print("{} pairs, video driver {}\n", runs, driver != nullptr ? driver : "(SDL's choice)");
    fmt::print("{:<12} {:>9} {:>9} {:>9} {:>10}\n", "", "median s", "min s", "max s", "peak MB");
    PrintRow("bare window", bareRuns);
    PrintRow("+ triangle", drawingRuns);
    PrintRow("mergelane", gameRuns);
    fmt::print("start-up ratio {:.2f} (median of pairs {:.2f}), peak memory {:+.1f} MB\n",
               Median(gameRuns.seconds) / Median(bareRuns.seconds), Median(ratios),
               Median(gameRuns.peakMb) - Median(bareRuns.peakMb));
    fmt::print("one triangle alone: start-up ratio {:.2f}, peak memory {:+.1f} MB\n",
               Median(drawingRuns.seconds) / Median(bareRuns.seconds),
               Median(drawingRuns.peakMb) - Median(bareRuns.peakMb));
    return 0;
}
