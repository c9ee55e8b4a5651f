/*
 * Runs LineReader on real pipes. ReadAll feeds it a whole input from a second thread and collects
 * the results for a table of cases, while the other test writes by hand to see when the reader is
 * idle, has a line or is at its end.
 */
#include "app/line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace app {
namespace {

struct Read {
    LineReader::Status status;
    std::string line;
    bool operator==(const Read&) const = default;
};

// Everything the reader makes of `input`, written from another thread so
// that inputs larger than a pipe's buffer arrive in pieces.
std::vector<Read> ReadAll(const std::string& input, std::size_t maxLength) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::thread writer([&] {
        for (std::size_t at = 0; at < input.size();) {
            const ssize_t wrote = ::write(fds[1], input.data() + at, std::min<std::size_t>(input.size() - at, 7000));
            if (wrote <= 0) break;
            at += static_cast<std::size_t>(wrote);
        }
        ::close(fds[1]);
    });
    LineReader reader(fds[0], maxLength);
    std::vector<Read> reads;
    std::string line;
    for (;;) {
        const auto status = reader.Next(line, 5000);
        if (status == LineReader::Status::End) break;
        // Idle only means that nothing was complete within 5 seconds, so the loop asks again; it
        // stops at End, once the writer has closed its side.
        if (status == LineReader::Status::Idle) continue;
        // The text is kept for Line alone, so the expected values do not depend on what Next
        // leaves in line otherwise.
        reads.push_back({status, status == LineReader::Status::Line ? line : ""});
    }
    writer.join();
    ::close(fds[0]);
    return reads;
}

using S = LineReader::Status;

// The limit is 16: sixteen characters still pass and seventeen give one TooLong, after which the
// next line reads normally. A last line without a newline still counts.
TEST(LineReader, SplitsLinesAndSkipsOverlongOnesWhole) {
    const std::string big(300000, 'x');
    const struct {
        std::string input;
        std::vector<Read> expected;
    } cases[] = {
        {"a\nbc\n", {{S::Line, "a"}, {S::Line, "bc"}}},
        {"a\r\n\nlast", {{S::Line, "a"}, {S::Line, ""}, {S::Line, "last"}}},
        {"", {}},
        {std::string(16, 'y') + "\nok\n", {{S::Line, std::string(16, 'y')}, {S::Line, "ok"}}},
        {std::string(17, 'y') + "\nok\n", {{S::TooLong, ""}, {S::Line, "ok"}}},
        {"ok\n" + big + "\n" + big + "\nafter\n", {{S::Line, "ok"}, {S::TooLong, ""}, {S::TooLong, ""}, {S::Line, "after"}}},
        {big, {{S::TooLong, ""}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAll(c.input, 16), c.expected) << c.input.substr(0, 40);
    }
}

TEST(LineReader, WaitsNoLongerThanAsked) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    LineReader reader(fds[0], 64);
    std::string line;
    EXPECT_EQ(reader.Next(line, 10), S::Idle);
    ASSERT_EQ(::write(fds[1], "par", 3), 3);
    // Three bytes without a newline are no line yet, but the reader keeps them: the "t" that
    // follows completes "part".
    EXPECT_EQ(reader.Next(line, 10), S::Idle);
    ASSERT_EQ(::write(fds[1], "t\n", 2), 2);
    EXPECT_EQ(reader.Next(line, 1000), S::Line);
    EXPECT_EQ(line, "part");
    ::close(fds[1]);
    EXPECT_EQ(reader.Next(line, 1000), S::End);
    ::close(fds[0]);
}

}  // namespace
}  // namespace app
