#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Severity { Info, Warning, Error, Exception };

std::string_view SeverityName(Severity severity);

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

    // Appends to `path`; false (and an error line on stderr) when it cannot be opened.
    static bool OpenFile(const std::filesystem::path& path);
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
