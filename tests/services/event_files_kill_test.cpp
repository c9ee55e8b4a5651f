#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

#include "sandbox/analytics/sandbox_analytics.h"
#include "sandbox/core/service_log.h"

namespace sandbox {
namespace {

// Writes events to both files as fast as it can until it is killed; after
// each one it tells the parent how many it has written.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int round, int report) {
    ServiceLog log;
    SandboxAnalytics analytics(dir, log);
    SandboxAttribution attribution(dir, log);
    for (int i = 0;; ++i) {
        // Some lines span several pages of the file.
        const std::string filler(static_cast<std::size_t>((i * 977) % 9000), 'x');
        analytics.LogEvent("Kill", {{"round", double(round)}, {"i", double(i)}, {"filler", filler}});
        attribution.Event("Kill_" + std::to_string(round) + "_" + std::to_string(i));
        const int written = i + 1;
        if (::write(report, &written, sizeof written) != sizeof written) ::_exit(1);
    }
}

// Every line of `file`, parsed; a test failure for any that does not parse.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << file.filename() << " line " << lines.size() + 1 << ": "
                                          << line.substr(0, 80);
        lines.push_back(json);
    }
    return lines;
}

TEST(EventFiles, AKillAtAnyMomentLeavesEveryEarlierEventWholeAndNoTornLine) {
    const auto dir = std::filesystem::temp_directory_path() / ("mergelane-kill-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            WriteUntilKilled(dir, round, pipe[1]);
        }
        ::close(pipe[1]);
        // Kill at a different moment each round, once it has written some.
        int reported = 0;
        while (reported < 1 + round * 7 && ::read(pipe[0], &reported, sizeof reported) == sizeof reported) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (int last; ::read(pipe[0], &last, sizeof last) == sizeof last;) reported = last;
        ::close(pipe[0]);

        // The next start opens the files before writing to them.
        {
            ServiceLog log;
            const SandboxAnalytics analytics(dir, log);
            const SandboxAttribution attribution(dir, log);
        }
        const auto analytics = Lines(dir / "analytics.jsonl");
        const auto attribution = Lines(dir / "attribution.jsonl");
        // Every event the child finished is there, in order, and nothing else
        // but possibly the one it was writing when it died.
        int inRound = 0;
        for (const auto& line : analytics) {
            if (line.is_discarded() || line["params"]["round"] != round) continue;
            EXPECT_EQ(line["params"]["i"], inRound);
            ++inRound;
        }
        EXPECT_GE(inRound, reported);
        EXPECT_LE(inRound, reported + 1);
        const std::string prefix = "Kill_" + std::to_string(round) + "_";
        int attributed = 0;
        for (const auto& line : attribution) {
            if (line.is_discarded() || !line["name"].get<std::string>().starts_with(prefix)) continue;
            EXPECT_EQ(line["name"], prefix + std::to_string(attributed));
            ++attributed;
        }
        EXPECT_GE(attributed, reported);
        EXPECT_LE(attributed, reported + 1);
    }
    std::filesystem::remove_all(dir);
}

TEST(EventFiles, AFileThatIsALinkIsNotWrittenThrough) {
    const auto dir = std::filesystem::temp_directory_path() / ("mergelane-link-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "elsewhere.txt") << "kept\n";
    std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "analytics.jsonl");
    engine::Log::ClearCapture();
    {
        JsonLinesFile file(dir / "analytics.jsonl");
        EXPECT_FALSE(file.Append({{"name", "Try"}}));
    }
    std::ifstream in(dir / "elsewhere.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
    int reported = 0;
    for (const engine::LogLine& line : engine::Log::Since(0)) {
        reported += line.text.find("analytics.jsonl (it is a symbolic link): its events are not written") != std::string::npos;
    }
    EXPECT_EQ(reported, 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sandbox
