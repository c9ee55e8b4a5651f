/*
 * Checks ParseIsoUtc and FormatIsoUtc against a table of texts that are either formatted back or
 * refused, then against one known instant.
 */
#include "app/iso_time.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(IsoTime, ParsesUtcAndFormatsWholeSeconds) {
    const struct {
        const char* text;
        const char* formatted;  // nullptr: refused
    } cases[] = {
        {"2026-03-01T12:00:00Z", "2026-03-01T12:00:00Z"},
        {"1970-01-01T00:00:00Z", "1970-01-01T00:00:00Z"},
        {"2024-02-29T23:59:59.75Z", "2024-02-29T23:59:59Z"},
        {"2026-03-01T12:00:00+00:00", "2026-03-01T12:00:00Z"},
        {"2025-02-29T00:00:00Z", nullptr},
        {"2026-03-01T24:00:00Z", nullptr},
        {"2026-03-01T12:00:00", nullptr},
        {"2026-03-01T12:00:00+01:00", nullptr},
        {"2026-03-01 12:00:00Z", nullptr},
        {"2026-3-01T12:00:00Z", nullptr},
        {"2026-03-01T12:00:00.Z", nullptr},
        {"", nullptr},
    };
    // A fraction is cut, not rounded: 23:59:59.75 comes back as 23:59:59. An offset of +00:00 is
    // accepted and written as Z.
    for (const auto& c : cases) {
        const auto parsed = ParseIsoUtc(c.text);
        if (!c.formatted) {
            EXPECT_FALSE(parsed) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(FormatIsoUtc(*parsed), c.formatted);
    }
    // A round trip would hide an offset shared by both functions; this pins the epoch itself.
    EXPECT_EQ(ParseIsoUtc("1970-01-01T00:00:01Z")->time_since_epoch(), std::chrono::seconds(1));
}

}  // namespace
}  // namespace app
