#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Severity { Info, Warning, Error, Exception };

std::string_view SeverityName(Severity severity);

// A value from outside the game (a damaged save entry) as a log line quotes
// it: in double quotes, cut to its first `maxBytes` bytes with its whole
// size named, so that a huge value cannot flood the log.
std::string Quote(std::string_view text, std::size_t maxBytes = 64);

struct LogLine {
    Severity severity;
    std::string text;
};

// The engine log: every line goes to stderr (unless muted), to the log file
// once one is open, and to an in-memory capture that tests and the automation
// protocol read back by index. Safe to call from any thread.
class Log {
public:
    static void Info(std::string_view text) { Write(Severity::Info, text); }
    static void Warning(std::string_view text) { Write(Severity::Warning, text); }
    static void Error(std::string_view text) { Write(Severity::Error, text); }
    static void Exception(std::string_view text) { Write(Severity::Exception, text); }
    static void Write(Severity severity, std::string_view text);
    // The last line before the process aborts: an exception line that reaches
    // stderr even while echo is off.
    static void Fatal(std::string_view text);

    // Appends to `path`, a regular file (made private to its user when
    // missing), never through a symbolic link and never waiting on a named
    // pipe; false (and an error line on stderr) when it cannot be opened. Once the file would pass
    // `maxBytes` it becomes "<path>.1" (replacing the one before) and a fresh
    // file starts, so the log never holds more than about twice that.
    static constexpr std::uintmax_t kDefaultMaxFileBytes = 2 << 20;
    static bool OpenFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kDefaultMaxFileBytes);
    static void CloseFile();
    static void SetStderrEcho(bool on);

    // Lines from index `since` on (the newest 20,000 at most); the index of
    // the next line is `Count()`.
    static std::vector<LogLine> Since(std::size_t since);
    static std::size_t Count();
    static bool Contains(std::string_view fragment);
    // Forgets the captured lines; indices go on counting.
    static void ClearCapture();
};

}  // namespace engine
