#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::testing {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// A fresh directory under the system temp dir, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The executable's exit status when nothing here can show a window.
constexpr int kExitNoDisplay = 3;

// How a finished run of the executable ended.
struct Exit {
    int status = -1;      // exit status, or -1 when it did not exit normally
    int signal = 0;       // the signal that ended it, if one did
    std::string out;      // standard output
    std::string err;      // standard error
};

// How a run's standard streams, umask, rights and environment are set up.
struct Launch {
    enum class Stream {
        Pipe,    // ours to write (input) or read (output); standard error goes to a file
        Closed,  // no such descriptor at all
        Full,    // /dev/full: every write fails
    };
    Stream in = Stream::Pipe;
    Stream out = Stream::Pipe;
    Stream err = Stream::Pipe;
    // Our end of the output pipe is closed at once: the reader of the answers is gone.
    bool outReaderGone = false;
    // Without the capabilities that let root pass over file modes: a file
    // it may not read is refused to it as to any other user.
    bool fileModesBind = false;
    std::optional<mode_t> umask;
    // "NAME=value" set, or "NAME" removed, over the test's own environment.
    std::vector<std::string> env;
};

// Runs `mergelane ARGS` to its end with `input` on standard input.
Exit RunMergelane(const std::vector<std::string>& args, std::string_view input = {},
                  std::chrono::milliseconds timeout = 60s);
Exit RunMergelane(const std::vector<std::string>& args, std::string_view input, const Launch& launch,
                  std::chrono::milliseconds timeout = 60s);

// What to start, and where.
struct Program {
    std::filesystem::path executable;  // empty: the mergelane of this build
    std::filesystem::path workingDir;  // empty: the test's own
};

// The same for any program.
Exit RunProgram(const Program& program, const std::vector<std::string>& args, std::string_view input = {},
                std::chrono::milliseconds timeout = 60s);
Exit RunProgram(const Program& program, const std::vector<std::string>& args, std::string_view input,
                const Launch& launch, std::chrono::milliseconds timeout = 60s);

// The executable running under automation, headless unless the arguments
// say otherwise:
//     Game game;
//     game.Ok({{"cmd", "step"}, {"frames", 3}});
//     EXPECT_EQ(game.Ok({{"cmd", "state"}})["frame"], 3);
class Game {
public:
    struct Config {
        // Replaces the default --headless; --automation and --data-dir are always given.
        std::vector<std::string> args = {"--headless"};
        // Empty: a fresh one, removed afterwards. Pass one to restart on a save.
        std::filesystem::path dataDir;
        Program program;
        // Its streams are pipes whatever this says.
        Launch launch;
    };

    Game() : Game(Config{}) {}
    explicit Game(Config config);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Sends one request and returns its answer; a test failure and an
    // ok:false answer when none comes within the time-out.
    Json Send(const Json& request, std::chrono::milliseconds timeout = 60s);
    Json SendLine(std::string_view line, std::chrono::milliseconds timeout = 60s);
    // Send, expecting ok:true / ok:false; Error returns the reason.
    Json Ok(const Json& request);
    std::string Error(const Json& request);

    // Shorthands for what most tests read.
    Json State() { return Ok({{"cmd", "state"}}); }
    Json Widget(std::string_view name) { return Ok({{"cmd", "widget"}, {"name", name}}); }
    Json Tap(std::string_view widget) { return Ok({{"cmd", "tap"}, {"target", {{"widget", widget}}}}); }
    // Whether any engine log line so far holds `fragment`.
    bool LogContains(std::string_view fragment);

    // Writes raw bytes to standard input without waiting for an answer.
    void Write(std::string_view bytes);
    void CloseInput();
    void Signal(int signal);
    // Waits for the process to end; the exit as RunMergelane reports it.
    Exit WaitExit(std::chrono::milliseconds timeout = 60s);

    const std::filesystem::path& DataDir() const { return _dataDir; }
    std::string Stderr() const;

private:
    TempDir _scratch;
    std::filesystem::path _dataDir;
    std::filesystem::path _stderrPath;
    pid_t _pid = -1;
    int _in = -1;
    int _out = -1;
    std::string _buffer;
    bool _exited = false;
    Exit _exit;
};

}  // namespace app::testing
