/*
 * Starts the game with one set of arguments at a time and judges it from outside, by exit status,
 * standard output, standard error and what it leaves on disk. Calls meant to succeed must exit
 * with 0; refused ones must exit non-zero and say why on standard error. Tests that need a data
 * directory place it under a TempDir of their own, so no test depends on what another left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "game_process.h"

namespace app::testing {
namespace {

TEST(CommandLine, HelpListsEveryOption) {
    const Exit exit = RunMergelane({"--help"});
    EXPECT_EQ(exit.status, 0);
    for (const char* option : {"--headless", "--automation", "--data-dir", "--seed", "--now", "--screen", "--frames",
                               "--screenshot", "--prefs", "--prefs-wait", "--demo", "--help", "--version"}) {
        EXPECT_NE(exit.out.find(option), std::string::npos) << option << " missing from\n" << exit.out;
    }
}

TEST(CommandLine, VersionNamesTheGame) {
    const Exit exit = RunMergelane({"--version"});
    EXPECT_EQ(exit.status, 0);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test: 0 means the output opens with the name and a space, and anything else gives npos.
    EXPECT_EQ(exit.out.rfind("mergelane ", 0), 0u) << exit.out;
}

TEST(CommandLine, BadArgumentsExitNonZeroWithAMessage) {
    TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    // Each row pairs the arguments with a fragment the error must contain: the option at fault or
    // the format expected. The seed 18446744073709551616 is 2^64, one more than an unsigned 64-bit
    // number can hold.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--headless", "--screen", "800"}, "WIDTHxHEIGHT"},
        {{"--headless", "--screen", "0x100"}, "WIDTHxHEIGHT"},
        {{"--headless", "--now", "2026-13-01T00:00:00Z"}, "ISO 8601"},
        {{"--headless", "--now", "2026-01-01 00:00:00"}, "ISO 8601"},
        {{"--headless", "--frames", "-3"}, "--frames"},
        {{"--headless", "--frames", "ten"}, "--frames"},
        {{"--headless", "--frames", "1e3"}, "--frames"},
        {{"--headless", "--frames", "99999999999999999999"}, "--frames"},
        // Past what the wall clock holds, or before it starts.
        {{"--headless", "--now", "2200-01-01T00:00:00Z"}, "ISO 8601"},
        {{"--headless", "--now", "9999-12-31T00:00:00Z"}, "ISO 8601"},
        {{"--headless", "--now", "1969-12-31T23:59:59Z"}, "ISO 8601"},
        {{"--headless", "--seed", "x"}, "--seed"},
        {{"--headless", "--seed", "-1"}, "--seed"},
        {{"--headless", "--seed", "18446744073709551616"}, "--seed"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot"},
        {{"--headless", "--automation", "--frames", "3"}, "--frames"},
        {{"--data-dir"}, "--data-dir"},
    };
    for (const auto& c : cases) {
        // The valid directory goes first, so the last row becomes "--data-dir <data> --data-dir",
        // where the second option has no value after it.
        std::vector<std::string> args = {"--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Exit exit = RunMergelane(args);
        EXPECT_NE(exit.status, 0) << c.args.front();
        EXPECT_NE(exit.err.find(c.message), std::string::npos) << "stderr: " << exit.err;
        EXPECT_TRUE(exit.out.empty()) << exit.out;
    }
}

TEST(CommandLine, HeadlessRunsItsFramesAndLogsIntoTheDataDirectory) {
    TempDir dir;
    // Neither folder exists yet, so the run has to make both levels before it can log.
    const auto data = dir.Path() / "nested" / "data";
    const Exit exit = RunMergelane({"--headless", "--frames", "30", "--data-dir", data.string()});
    EXPECT_EQ(exit.status, 0) << exit.err;
    std::ifstream log(data / "mergelane.log");
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    EXPECT_NE(text.find("started"), std::string::npos) << text;
}

TEST(CommandLine, UnusableDataDirectoryIsRefused) {
    TempDir dir;
    const auto file = dir.Path() / "a-file";
    std::ofstream(file) << "x";
    const auto readOnly = dir.Path() / "read-only";
    std::filesystem::create_directory(readOnly);
    // Read and execute let the folder be entered and listed, but without write nothing can be
    // created in it, so its "data" cannot be made.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root writes anywhere; only the file case holds for it.
    const bool root = ::geteuid() == 0;
    // In turn: a path that is a file, a path that would need a file as its parent, and a new
    // folder inside the read-only one.
    for (const auto& data : {file, file / "below", readOnly / "data"}) {
        if (root && data == readOnly / "data") continue;
        const Exit exit = RunMergelane({"--headless", "--frames", "1", "--data-dir", data.string()});
        EXPECT_NE(exit.status, 0) << data;
        EXPECT_NE(exit.err.find("data directory"), std::string::npos) << exit.err;
    }
    // A directory that exists but cannot take the log file.
    const auto noLog = dir.Path() / "no-log";
    // Makes both levels as folders, so the name the log needs is already taken.
    std::filesystem::create_directories(noLog / "mergelane.log");
    const Exit exit = RunMergelane({"--headless", "--frames", "1", "--data-dir", noLog.string()});
    EXPECT_NE(exit.status, 0);
    EXPECT_NE(exit.err.find("mergelane.log is a folder"), std::string::npos) << exit.err;
}

}  // namespace
}  // namespace app::testing
