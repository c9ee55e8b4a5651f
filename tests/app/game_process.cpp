#include "game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

namespace app::testing {
namespace {

using Clock = std::chrono::steady_clock;

struct Spawned {
    pid_t pid = -1;
    int in = -1;   // our end of its standard input
    int out = -1;  // our end of its standard output
};

// Starts the executable with pipes for stdin/stdout and stderr into a file
// (a file, so that a chatty game can never block on a full pipe).
Spawned Spawn(const std::filesystem::path& executable, const std::filesystem::path& workingDir,
              const std::vector<std::string>& args, const std::filesystem::path& stderrPath) {
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());

    std::vector<std::string> argvStore{executable.string()};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argvStore) argv.push_back(arg.data());
    argv.push_back(nullptr);

    Spawned spawned;
    const int error = posix_spawn(&spawned.pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (error != 0) {
        ADD_FAILURE() << "cannot start " << executable << ": " << std::strerror(error);
        ::close(in[1]);
        ::close(out[0]);
        return {};
    }
    spawned.in = in[1];
    spawned.out = out[0];
    return spawned;
}

// Reads what is available into `buffer`; false at end of file or time-out.
bool ReadSome(int fd, std::string& buffer, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd watch{fd, POLLIN, 0};
    if (::poll(&watch, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[4096];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(got));
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Exit Reap(pid_t pid, std::chrono::milliseconds timeout) {
    Exit exit;
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ADD_FAILURE() << "mergelane did not exit within " << timeout.count() << " ms; killed";
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    if (WIFEXITED(status)) exit.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
    return exit;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mergelane-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

Exit RunMergelane(const std::vector<std::string>& args, std::string_view input, std::chrono::milliseconds timeout) {
    return RunProgram({.executable = MERGELANE_EXECUTABLE}, args, input, timeout);
}

Exit RunProgram(const Program& program, const std::vector<std::string>& args, std::string_view input,
                std::chrono::milliseconds timeout) {
    TempDir scratch;
    const auto stderrPath = scratch.Path() / "stderr";
    Spawned spawned = Spawn(program.executable, program.workingDir, args, stderrPath);
    if (spawned.pid < 0) return {};
    WriteAll(spawned.in, input);
    ::close(spawned.in);
    std::string out;
    const auto deadline = Clock::now() + timeout;
    while (ReadSome(spawned.out, out, deadline)) {
    }
    ::close(spawned.out);
    Exit exit = Reap(spawned.pid, std::max(std::chrono::milliseconds(1000),
                                           std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())));
    exit.out = std::move(out);
    exit.err = ReadFile(stderrPath);
    return exit;
}

Game::Game(Config config) {
    _dataDir = config.dataDir.empty() ? _scratch.Path() / "data" : config.dataDir;
    _stderrPath = _scratch.Path() / "stderr";
    std::vector<std::string> args = config.args;
    args.insert(args.end(), {"--automation", "--data-dir", _dataDir.string()});
    const Spawned spawned =
        Spawn(config.program.executable.empty() ? MERGELANE_EXECUTABLE : config.program.executable,
              config.program.workingDir, args, _stderrPath);
    _pid = spawned.pid;
    _in = spawned.in;
    _out = spawned.out;
}

Game::~Game() {
    if (_in >= 0) ::close(_in);
    if (_pid > 0 && !_exited) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
    if (_out >= 0) ::close(_out);
}

void Game::Write(std::string_view bytes) {
    if (_in < 0 || !WriteAll(_in, bytes)) ADD_FAILURE() << "cannot write to mergelane";
}

Json Game::SendLine(std::string_view line, std::chrono::milliseconds timeout) {
    Write(std::string(line) + "\n");
    const auto deadline = Clock::now() + timeout;
    std::size_t end;
    while ((end = _buffer.find('\n')) == std::string::npos) {
        if (!ReadSome(_out, _buffer, deadline)) {
            ADD_FAILURE() << "no answer to " << line.substr(0, 200) << "\nstderr:\n" << Stderr();
            return {{"ok", false}, {"error", "no answer"}};
        }
    }
    const std::string answer = _buffer.substr(0, end);
    _buffer.erase(0, end + 1);
    Json parsed = Json::parse(answer, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("ok")) {
        ADD_FAILURE() << "answer is not an object with \"ok\": " << answer;
        return {{"ok", false}, {"error", "bad answer"}};
    }
    return parsed;
}

Json Game::Send(const Json& request, std::chrono::milliseconds timeout) { return SendLine(request.dump(), timeout); }

Json Game::Ok(const Json& request) {
    Json answer = Send(request);
    EXPECT_EQ(answer["ok"], true) << request.dump() << " -> " << answer.dump();
    return answer;
}

std::string Game::Error(const Json& request) {
    Json answer = Send(request);
    EXPECT_EQ(answer["ok"], false) << request.dump() << " -> " << answer.dump();
    EXPECT_TRUE(answer.contains("error") && answer["error"].is_string() && !answer["error"].empty())
        << answer.dump();
    return answer.value("error", "");
}

bool Game::LogContains(std::string_view fragment) {
    const Json log = Ok({{"cmd", "log"}, {"since", 0}});
    for (const Json& line : log["lines"]) {
        if (line.value("text", "").find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Game::CloseInput() {
    if (_in >= 0) ::close(_in);
    _in = -1;
}

void Game::Signal(int signal) {
    if (_pid > 0 && !_exited) ::kill(_pid, signal);
}

Exit Game::WaitExit(std::chrono::milliseconds timeout) {
    if (!_exited) {
        _exit = Reap(_pid, timeout);
        _exited = true;
        const auto deadline = Clock::now() + 1s;
        while (ReadSome(_out, _buffer, deadline)) {
        }
        _exit.out = _buffer;
        _exit.err = Stderr();
    }
    return _exit;
}

std::string Game::Stderr() const { return ReadFile(_stderrPath); }

}  // namespace app::testing
