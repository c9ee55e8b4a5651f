/*
 * Formats a line once and hands it to an in-memory journal, to stderr when echo is on, and to an
 * append-mode file when one is open. The journal, descriptor, byte count and settings sit in one
 * LogState per runtime, and the public calls lock its mutex before touching them. Helpers that
 * take a LogState expect that lock to be held already. The running byte count decides when the
 * file is rotated, which happens before a line would pass the limit.
 */
#include "engine/core/log.h"

#include "engine/core/journal.h"
#include "engine/core/regular_file.h"
#include "engine/core/runtime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    Journal<LogLine> capture;
    std::filesystem::path path;
    // Negative means no file is open, and lines then skip the file step.
    int fd = -1;
    std::uintmax_t fileBytes = 0;
    std::uintmax_t maxFileBytes = Log::kDefaultMaxFileBytes;
    bool echo = true;

    LogState() = default;
    LogState(const LogState&) = delete;
    LogState& operator=(const LogState&) = delete;
    ~LogState() {
        if (fd >= 0) ::close(fd);
    }
};

LogState& State() { return Runtime::Current().Get<LogState>(); }

void CloseFd(LogState& state) {
    if (state.fd >= 0) ::close(state.fd);
    state.fd = -1;
}

// A link in the log's place is refused, not followed: it could point at
// any file the game may write. A named pipe would block the open.
bool OpenFd(LogState& state) {
    const OpenedFile opened = OpenRegularFile(state.path, O_WRONLY | O_APPEND | O_CREAT);
    if (opened.fd < 0) {
        // Goes straight to std::cerr: the caller holds the log's mutex, which is not recursive, so
        // Log::Write here would lock it a second time.
        std::cerr << "[error] cannot open log file " << state.path.string() << ": " << opened.error << '\n';
        return false;
    }
    state.fd = opened.fd;
    struct stat info {};
    // New lines are appended, so what an existing file already holds must count towards the limit.
    state.fileBytes = ::fstat(state.fd, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    return true;
}

// Keeps the full file once as "<path>.1" and starts a fresh one.
void Rotate(LogState& state) {
    // An open descriptor follows its file through a rename, so keeping it would send new lines
    // into the ".1" file.
    CloseFd(state);
    std::filesystem::path previous = state.path;
    previous += ".1";
    if (std::rename(state.path.c_str(), previous.c_str()) != 0) {
        std::cerr << "[error] cannot keep log file " << state.path.string() << " as " << previous.string() << ": "
                  << std::strerror(errno) << '\n';
        return;
    }
    // Kept as private as the log itself, also when an older file was not.
    ::chmod(previous.c_str(), 0600);
    OpenFd(state);
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than asked, so the loop sends the remainder. An interrupted
        // call is retried; any other failure drops what is left of the line.
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

}  // namespace

std::string_view SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Info: return "info";
        case Severity::Warning: return "warning";
        case Severity::Error: return "error";
        case Severity::Exception: return "exception";
    }
    return "info";
}

std::string Quote(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return "\"" + std::string(text) + "\"";
    // With maxBytes 64, a 100-byte text gives its first 64 bytes, then three dots, the closing
    // quote and "(100 bytes)".
    return "\"" + std::string(text.substr(0, maxBytes)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

namespace {

void WriteLocked(LogState& state, Severity severity, std::string_view text, bool echo) {
    state.capture.Add({severity, std::string(text)});
    const std::string line = "[" + std::string(SeverityName(severity)) + "] " + std::string(text) + "\n";
    if (echo) std::cerr << line;
    if (state.fd < 0) return;
    // With the default limit of 2097152 bytes, a file at 2097100 rotates before a 60-byte line, as
    // 2097160 is over. An empty file never rotates, so a line longer than the limit is still
    // written, alone in its file.
    if (state.fileBytes > 0 && state.fileBytes + line.size() > state.maxFileBytes) {
        Rotate(state);
        if (state.fd < 0) return;
    }
    WriteAll(state.fd, line);
    state.fileBytes += line.size();
}

}  // namespace

void Log::Write(Severity severity, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    WriteLocked(state, severity, text, state.echo);
}

void Log::Fatal(std::string_view text) {
    // This must work with no runtime current, when there is no LogState to reach; the line then
    // goes to stderr only.
    Runtime* runtime = Runtime::CurrentOrNull();
    if (runtime == nullptr) {
        std::cerr << "[" << SeverityName(Severity::Exception) << "] " << text << '\n';
        return;
    }
    LogState& state = runtime->Get<LogState>();
    std::lock_guard lock(state.mutex);
    WriteLocked(state, Severity::Exception, text, true);
}

bool Log::OpenFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    CloseFd(state);
    state.path = path;
    state.maxFileBytes = maxBytes;
    if (!OpenFd(state)) return false;
    // A file left full by an earlier run is kept aside before this one adds to it.
    if (state.fileBytes >= state.maxFileBytes) Rotate(state);
    // Rotate closes the file before reopening it and can end without one, so success is read from
    // the descriptor.
    return state.fd >= 0;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    CloseFd(state);
}

void Log::SetStderrEcho(bool on) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = on;
}

std::vector<LogLine> Log::Since(std::size_t since) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.capture.Since(since);
}

std::size_t Log::Count() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.capture.Count();
}

bool Log::Contains(std::string_view fragment) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    for (const LogLine& line : state.capture) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Log::ClearCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.capture.Clear();
}

}  // namespace engine
