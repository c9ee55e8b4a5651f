#include "lab/report.h"

#include <cstdlib>
#include <cstdio>
#include <string>

#include <fmt/format.h>

namespace lab {
namespace {

// A single-quoted shell word.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The first Python that has matplotlib: the one on PATH, else the system's,
// where the Debian package puts it when PATH leads to another.
std::string PythonWithPlots() {
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        const std::string probe = fmt::format("{} -c 'import matplotlib' >/dev/null 2>&1", python);
        if (std::system(probe.c_str()) == 0) return python;
    }
    return {};
}

// The report script: installed beside the game, else the source tree's,
// where this build came from.
std::filesystem::path ReportScript() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto installed = (exe.parent_path() / MERGELANE_INSTALLED_TOOLS / "lab_report.py").lexically_normal();
        if (std::filesystem::is_regular_file(installed, error)) return installed;
    }
    const std::filesystem::path source = std::filesystem::path(MERGELANE_TOOLS_DIR) / "lab_report.py";
    if (std::filesystem::is_regular_file(source, error)) return source;
    return {};
}

}  // namespace

bool MakeReport(const std::filesystem::path& dir) {
    const std::filesystem::path script = ReportScript();
    if (script.empty()) {
        fmt::print(stderr, "no report made: lab_report.py is not installed with this game\n");
        return false;
    }
    const std::string how = fmt::format("python3 {} {}", script.string(), dir.string());
    const std::string python = PythonWithPlots();
    if (python.empty()) {
        fmt::print(stderr,
                   "no report made: it needs python3-matplotlib (apt-get install python3-matplotlib), then: {}\n",
                   how);
        return false;
    }
    const std::string command = fmt::format("{} {} {}", python, Quoted(script.string()), Quoted(dir.string()));
    if (std::system(command.c_str()) != 0) {
        fmt::print(stderr, "the report could not be made ({})\n", how);
        return false;
    }
    fmt::print(stderr, "wrote {}\n", (dir / "report.html").string());
    return true;
}

}  // namespace lab
