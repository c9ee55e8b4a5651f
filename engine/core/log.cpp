#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {
namespace {

// The capture keeps the newest lines only, so a long session cannot grow it
// without bound; indices keep counting from the first line ever written.
constexpr std::size_t kCaptureLimit = 20000;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> capture;
    std::size_t dropped = 0;  // lines that fell out of the capture
    std::ofstream file;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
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

void Log::Write(Severity severity, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.capture.push_back({severity, std::string(text)});
    if (state.capture.size() > kCaptureLimit) {
        state.capture.pop_front();
        ++state.dropped;
    }
    if (state.echo) {
        std::cerr << '[' << SeverityName(severity) << "] " << text << '\n';
    }
    if (state.file.is_open()) {
        state.file << '[' << SeverityName(severity) << "] " << text << '\n';
        state.file.flush();
    }
}

bool Log::OpenFile(const std::filesystem::path& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
    state.file.open(path, std::ios::app);
    if (!state.file.is_open()) {
        std::cerr << "[error] cannot open log file " << path.string() << '\n';
        return false;
    }
    return true;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
}

void Log::SetStderrEcho(bool on) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = on;
}

std::vector<LogLine> Log::Since(std::size_t since) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const std::size_t first = since > state.dropped ? since - state.dropped : 0;
    if (first >= state.capture.size()) return {};
    return {state.capture.begin() + static_cast<std::ptrdiff_t>(first), state.capture.end()};
}

std::size_t Log::Count() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.dropped + state.capture.size();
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
    state.dropped += state.capture.size();
    state.capture.clear();
}

}  // namespace engine
