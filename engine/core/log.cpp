#include "engine/core/log.h"

#include "engine/core/journal.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    Journal<LogLine> capture;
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
    state.capture.Add({severity, std::string(text)});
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
