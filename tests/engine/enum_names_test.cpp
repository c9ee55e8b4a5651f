/*
 * Checks that enums declared through the naming macros keep the values the language gives them and
 * convert to names and back, a miss giving nullopt or a chosen fallback's name.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/core/enum_names.h"

namespace engine {
namespace {

// A member without a value is one more than the member before it, so High is 4 and Next is -6,
// while 1 falls in a gap.
ENGINE_NAMED_ENUM(Level, None, Low = 3, High, Top = -7, Next)

struct Holder {
    ENGINE_NAMED_NESTED_ENUM(Code, Unknown = -1, NoFill = 204, Failed = -4205)
};

TEST(EnumNames, ValuesFollowTheLanguageAndNamesRoundTrip) {
    const struct {
        Level value;
        int number;
        std::string_view name;
    } cases[] = {
        {Level::None, 0, "None"}, {Level::Low, 3, "Low"},   {Level::High, 4, "High"},
        {Level::Top, -7, "Top"},  {Level::Next, -6, "Next"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.value), c.number);
        EXPECT_EQ(EnumName(c.value), std::optional<std::string_view>(c.name));
        EXPECT_EQ(EnumFromName<Level>(c.name), std::optional<Level>(c.value));
    }
    EXPECT_EQ(EnumNames<Level>().size(), 5u);
    // Names are listed as declared; sorted by value, index 3 would be Low.
    EXPECT_EQ(EnumNames<Level>()[3], "Top");
}

TEST(EnumNames, AValueOrNameThatIsNoMemberFindsNothingOrTheFallback) {
    EXPECT_EQ(EnumName(static_cast<Level>(1)), std::nullopt);
    EXPECT_EQ(EnumName(static_cast<Holder::Code>(0), Holder::Code::Unknown), "Unknown");
    EXPECT_EQ(EnumName(Holder::Code::Failed, Holder::Code::Unknown), "Failed");
    // Matching is exact: case and a trailing space count, and NoFill belongs only to the other
    // enum.
    for (std::string_view name : {"", "none", "Low ", "NoFill"}) {
        EXPECT_EQ(EnumFromName<Level>(name), std::nullopt) << name;
    }
    EXPECT_EQ(EnumFromName<Holder::Code>("NoFill"), Holder::Code::NoFill);
}

}  // namespace
}  // namespace engine
