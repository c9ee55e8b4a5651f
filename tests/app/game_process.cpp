/*
 * Starts a program as a child process, feeds its standard input and collects its output, its
 * errors and the way it ended. Two paths share Spawn and Reap. RunProgram does one whole run:
 * write all input, read to end of file, reap. Game keeps the pipes open and trades one line of
 * JSON for another, holding bytes read too early in a buffer for the next answer. Standard error
 * goes to a file in a scratch directory, which must outlive the process and the reading of that
 * file.
 */
#include "game_process.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

namespace app::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A pid of -1 means nothing was started. Otherwise the caller owns both descriptors and must close
// them and reap the pid.
struct Spawned {
    pid_t pid = -1;
    int in = -1;   // our end of its standard input
    int out = -1;  // our end of its standard output
};

// The environment of the test with `changes` made over it.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        // The "=" is part of the comparison, so changing PATH leaves PATH_INFO=x alone. With "A=1"
        // the old A goes and the new entry is appended; a bare "A" is only removed.
        std::erase_if(env, [&](const std::string& entry) { return entry.compare(0, name.size() + 1, name + "=") == 0; });
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    return env;
}

// The pointers lead into `strings`, which must stay alive and unchanged until execve has used
// them. execve finds the end of the list by the null pointer.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the executable with pipes for stdin/stdout and stderr into a file
// (a file, so that a chatty game can never block on a full pipe), or as
// `launch` says. Everything the child needs is made before the fork: after
// it, the child only makes system calls.
Spawned Spawn(const Program& program, const std::vector<std::string>& args, const std::filesystem::path& stderrPath,
              const Launch& launch = {}) {
    const std::filesystem::path executable = program.executable.empty() ? MERGELANE_EXECUTABLE : program.executable;
    using Stream = Launch::Stream;
    // Writing to a child that has gone then fails with EPIPE instead of killing the test. An
    // ignored signal stays ignored across execve, so the child starts that way too.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    // Close-on-exec keeps the child from holding the far ends of its own pipes; with a copy of
    // in[1] it would never see its input end. dup2 clears the flag on the standard descriptors
    // made from these.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    // What each standard stream becomes in the child; -1 closes it.
    const auto source = [&](Stream stream, int pipeEnd, int fileFd) {
        if (stream == Stream::Closed) return -1;
        if (stream == Stream::Full) return ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        return pipeEnd >= 0 ? pipeEnd : fileFd;
    };
    const int errFile = launch.err == Stream::Pipe
                            ? ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                            : -1;
    const int sources[3] = {source(launch.in, in[0], -1), source(launch.out, out[1], -1),
                            source(launch.err, -1, errFile)};
    // Kept apart from `sources`, where -1 can also be a failed open: the child closes the stream
    // in the one case and gives up with 125 in the other.
    const bool closed[3] = {launch.in == Stream::Closed, launch.out == Stream::Closed, launch.err == Stream::Closed};

    std::vector<std::string> argvStore{executable.string()};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv = Pointers(argvStore);
    std::vector<std::string> envStore = Environment(launch.env);
    std::vector<char*> envp = Pointers(envStore);

    Spawned spawned;
    spawned.pid = ::fork();
    if (spawned.pid == 0) {
        // Moved above the standard descriptors first, so that no dup2 below
        // lands on a source still to be used.
        int moved[3];
        // Takes the lowest free descriptor from 10 up. If out[1] were descriptor 0, say, placing
        // standard input there first would destroy it before it became standard output.
        for (int fd = 0; fd < 3; ++fd) moved[fd] = sources[fd] >= 0 ? ::fcntl(sources[fd], F_DUPFD_CLOEXEC, 10) : -1;
        for (int fd = 0; fd < 3; ++fd) {
            if (closed[fd]) {
                ::close(fd);
            } else if (moved[fd] < 0 || ::dup2(moved[fd], fd) < 0) {
                // The setup codes tell the steps apart: 124 working directory, 125 streams, 126
                // capabilities, 127 execve. _exit leaves out the exit handlers and stdio buffers
                // copied from the test process.
                _exit(125);
            }
        }
        // execve gives root its capabilities back as far as the bounding set allows, so they are
        // dropped from that set. Dropping needs CAP_SETPCAP; without it the child ends with 126.
        if (launch.fileModesBind && (::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
                                     ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0)) {
            _exit(126);
        }
        if (launch.umask) ::umask(*launch.umask);
        // Comes before execve, so a relative executable path is looked up from the new working
        // directory.
        if (!program.workingDir.empty() && ::chdir(program.workingDir.c_str()) != 0) _exit(124);
        ::execve(executable.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // A set, because errFile and sources[2] can be the same number and each must be closed once.
    // The pipe ends are named as well, since a closed or full stream leaves them out of `sources`.
    // Were out[1] left open here, reading the output would never reach end of file.
    std::set<int> childEnds = {in[0], out[1], errFile, sources[0], sources[1], sources[2]};
    for (int fd : childEnds) {
        if (fd >= 0) ::close(fd);
    }
    if (spawned.pid < 0) {
        ADD_FAILURE() << "cannot start " << executable << ": " << std::strerror(errno);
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
    // Also keeps a negative time from poll, which would take it as no limit. Less than a whole
    // millisecond left counts as a time-out.
    if (left <= 0) return false;
    pollfd watch{fd, POLLIN, 0};
    if (::poll(&watch, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[4096];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(got));
    return true;
}

// A pipe may take only part of the bytes, so the rest is offered again. False means the write
// failed, as when the reader has gone.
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

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls every 5 ms, since waitpid itself has no time-out. A process killed for being late is still
// waited for, so no zombie stays behind, and it is reported with signal 9 and status -1.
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
    // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real path
    // afterwards.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

Exit RunMergelane(const std::vector<std::string>& args, std::string_view input, std::chrono::milliseconds timeout) {
    return RunMergelane(args, input, Launch{}, timeout);
}

Exit RunMergelane(const std::vector<std::string>& args, std::string_view input, const Launch& launch,
                  std::chrono::milliseconds timeout) {
    // An empty Program makes Spawn take MERGELANE_EXECUTABLE and stay in the test's own directory.
    return RunProgram({}, args, input, launch, timeout);
}

Exit RunProgram(const Program& program, const std::vector<std::string>& args, std::string_view input,
                std::chrono::milliseconds timeout) {
    return RunProgram(program, args, input, Launch{}, timeout);
}

Exit RunProgram(const Program& program, const std::vector<std::string>& args, std::string_view input,
                const Launch& launch, std::chrono::milliseconds timeout) {
    TempDir scratch;
    const auto stderrPath = scratch.Path() / "stderr";
    Spawned spawned = Spawn(program, args, stderrPath, launch);
    if (spawned.pid < 0) return {};
    if (launch.outReaderGone) {
        ::close(spawned.out);
        spawned.out = -1;
    }
    // The result is not checked: a program may rightly end without reading its input.
    WriteAll(spawned.in, input);
    ::close(spawned.in);
    std::string out;
    const auto deadline = Clock::now() + timeout;
    while (spawned.out >= 0 && ReadSome(spawned.out, out, deadline)) {
    }
    // Closing our end would end a game that waits on it: a hang is seen here.
    if (Clock::now() >= deadline) ADD_FAILURE() << "mergelane did not finish within " << timeout.count() << " ms";
    if (spawned.out >= 0) ::close(spawned.out);
    // Reap gets what is left of the time-out, but at least a second: output that ends after 2 s of
    // 60 leaves 58 s, and a deadline already passed still leaves 1 s.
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
    Launch launch = config.launch;
    // Requests and answers need both pipes and Stderr() needs the file, so these fields are
    // overridden. The umask, rights and environment of the caller's Launch still apply.
    launch.in = launch.out = launch.err = Launch::Stream::Pipe;
    launch.outReaderGone = false;
    const Spawned spawned = Spawn(config.program, args, _stderrPath, launch);
    _pid = spawned.pid;
    _in = spawned.in;
    _out = spawned.out;
}

// The process is killed and reaped before the members are destroyed, so it is gone when _scratch
// removes the directory it may be writing to.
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
    // Answers are matched to requests by order alone. One read may bring more than a line; what
    // follows the newline stays in _buffer for the next call.
    while ((end = _buffer.find('\n')) == std::string::npos) {
        if (!ReadSome(_out, _buffer, deadline)) {
            ADD_FAILURE() << "no answer to " << line.substr(0, 200) << "\nstderr:\n" << Stderr();
            return {{"ok", false}, {"error", "no answer"}};
        }
    }
    const std::string answer = _buffer.substr(0, end);
    _buffer.erase(0, end + 1);
    // With exceptions off, text that is not JSON gives a discarded value, which is no object and
    // so takes the branch below.
    Json parsed = Json::parse(answer, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("ok")) {
        ADD_FAILURE() << "answer is not an object with \"ok\": " << answer;
        return {{"ok", false}, {"error", "bad answer"}};
    }
    return parsed;
}

Json Game::Send(const Json& request, std::chrono::milliseconds timeout) { return SendLine(request.dump(), timeout); }

// A wrong "ok" is recorded without stopping the test, and the answer is returned either way.
// SendLine's answers hold "ok" even on failure, so the lookup adds no key.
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
    // Makes a second call and the destructor skip the close; a later Write is a test failure.
    _in = -1;
}

void Game::Signal(int signal) {
    // Once reaped, the pid may belong to another process, hence the check of _exited.
    if (_pid > 0 && !_exited) ::kill(_pid, signal);
}

Exit Game::WaitExit(std::chrono::milliseconds timeout) {
    // Only the first call waits; later ones return the same Exit. Nothing here asks the process to
    // end, so the test must have brought that about.
    if (!_exited) {
        _exit = Reap(_pid, timeout);
        _exited = true;
        // Collects what was still in the pipe. The second is a bound for the case that a
        // descendant of the process keeps the pipe open.
        const auto deadline = Clock::now() + 1s;
        while (ReadSome(_out, _buffer, deadline)) {
        }
        // Holds only output that SendLine has not already taken as answers.
        _exit.out = _buffer;
        _exit.err = Stderr();
    }
    return _exit;
}

std::string Game::Stderr() const { return ReadFile(_stderrPath); }

}  // namespace app::testing
