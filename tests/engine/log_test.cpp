#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/fixtures/temp_dir.h"

namespace engine {
namespace {

TEST(Log, CaptureKeepsTheNewestLinesAndIndicesKeepCounting) {
    Log::SetStderrEcho(false);
    const std::size_t start = Log::Count();
    for (int i = 0; i < 20005; ++i) Log::Info("line " + std::to_string(i));
    Log::SetStderrEcho(true);

    EXPECT_EQ(Log::Count(), start + 20005);
    EXPECT_TRUE(Log::Since(start).size() <= 20000u);
    const auto tail = Log::Since(start + 20003);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0].text, "line 20003");
    EXPECT_EQ(tail[1].severity, Severity::Info);
    EXPECT_TRUE(Log::Since(Log::Count()).empty());

    Log::ClearCapture();
    EXPECT_EQ(Log::Count(), start + 20005);
    Log::Warning("after");
    const auto after = Log::Since(start + 20005);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].text, "after");
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines muted on stderr and the file closed again, whatever a test does.
class LogFile : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEcho(false); }
    void TearDown() override {
        Log::CloseFile();
        Log::SetStderrEcho(true);
    }
    testing::TempDir dir;
    std::filesystem::path file = dir / "game.log";
    std::filesystem::path previous = dir / "game.log.1";
};

// A full file is kept once as ".1" and a fresh one started: the newest lines
// are always there, the oldest go, and the two files stay near the bound.
TEST_F(LogFile, AFullFileIsKeptOnceAndAFreshOneStarted) {
    ASSERT_TRUE(Log::OpenFile(file, 1000));
    for (int i = 0; i < 100; ++i) Log::Info("line " + std::to_string(i) + std::string(40, '.'));
    EXPECT_LE(std::filesystem::file_size(file), 1000u);
    EXPECT_LE(std::filesystem::file_size(previous), 1000u);
    EXPECT_NE(ReadText(file).find("line 99."), std::string::npos);
    EXPECT_EQ(ReadText(file).find("line 0."), std::string::npos);
    EXPECT_EQ(ReadText(previous).find("line 0."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "game.log.2"));
}

// A file an earlier run left full is set aside before this run adds to it;
// one below the bound is appended to.
TEST_F(LogFile, AFileLeftFullIsSetAsideAtOpen) {
    std::ofstream(file) << std::string(1000, 'x') << '\n';
    ASSERT_TRUE(Log::OpenFile(file, 1000));
    Log::Info("first of this run");
    Log::CloseFile();
    EXPECT_EQ(ReadText(file), "[info] first of this run\n");
    EXPECT_EQ(ReadText(previous).size(), 1001u);

    ASSERT_TRUE(Log::OpenFile(file, 1000));
    Log::Info("second run");
    EXPECT_EQ(ReadText(file), "[info] first of this run\n[info] second run\n");
}

// Under an umask that takes nothing away, the log and the copy it keeps
// (also of a file an older run left readable to all) are the user's alone.
TEST_F(LogFile, TheLogAndItsOlderCopyArePrivateWhateverTheUmask) {
    const mode_t mask = ::umask(0);
    std::ofstream(file) << std::string(1000, 'x') << '\n';
    std::filesystem::permissions(file, std::filesystem::perms::all);
    const bool opened = Log::OpenFile(file, 1000);
    ::umask(mask);
    ASSERT_TRUE(opened);
    const auto mode = [](const std::filesystem::path& f) { return std::filesystem::status(f).permissions(); };
    const auto privateMode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    EXPECT_EQ(mode(file), privateMode);
    EXPECT_EQ(mode(previous), privateMode);
}

TEST_F(LogFile, ALinkInTheFilesPlaceIsNotFollowed) {
    const auto target = dir / "elsewhere.txt";
    std::ofstream(target) << "keep me";
    std::filesystem::create_symlink(target, file);
    EXPECT_FALSE(Log::OpenFile(file));
    Log::Info("must not land in the target");
    EXPECT_EQ(ReadText(target), "keep me");
}

TEST(LogQuote, AValueIsQuotedWholeUpToItsBoundAndCutPastIt) {
    const struct {
        std::string text;
        std::size_t max;
        std::string quoted;
    } cases[] = {
        {"", 8, "\"\""},
        {"1,2,x", 8, "\"1,2,x\""},
        {"12345678", 8, "\"12345678\""},
        {"123456789", 8, "\"12345678...\" (9 bytes)"},
        {std::string(1 << 20, 'z'), 4, "\"zzzz...\" (1048576 bytes)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Quote(c.text, c.max), c.quoted) << c.text.size();
}

}  // namespace
}  // namespace engine
