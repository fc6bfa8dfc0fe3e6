/*
 * Checks how a Version is parsed from text, printed and compared. Parsing demands three parts and
 * tells two failures apart by their message, while the comparison treats the third part
 * differently from the first two.
 */
#include "Utils/Version.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using Utils::Version;

TEST(VersionTest, ParsesAndPrints)
{
    // One dot at the end is accepted, a second one is not. A part without digits reads as 0, so
    // "a.2.x" becomes 0.2.0, but an empty part is malformed.
    struct Case {
        const char* text;
        const char* printed; // null: throws
        const char* error;
    } cases[] = {
        {"1.2.3", "1.2.3", nullptr},
        {"1.2.3.", "1.2.3", nullptr},
        {"10.0.74", "10.0.74", nullptr},
        {"a.2.x", "0.2.0", nullptr},
        {"-1.2.3", "-1.2.3", nullptr},
        {"1.2", nullptr, "Wrong format of version string"},
        {"1.2.3.4", nullptr, "Wrong format of version string"},
        {"", nullptr, "Wrong format of version string"},
        {"1..2", nullptr, "Version string is malformed"},
        {".1.2", nullptr, "Version string is malformed"},
        {"1.2.3..", nullptr, "Version string is malformed"},
    };
    for (const Case& c : cases) {
        if (c.printed) {
            EXPECT_EQ(Version(c.text).toString(), c.printed) << c.text;
            continue;
        }
        try {
            Version v{std::string(c.text)};
            ADD_FAILURE() << c.text << " parsed as " << v.toString();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.error) << c.text;
        }
    }
    EXPECT_EQ(Version().toString(), "0.0.0");
    EXPECT_EQ(Version(0, 4, 74).toString(), "0.4.74");
}

TEST(VersionTest, IsNewerThanComparesBuildsForEqualityOnly)
{
    // The first two numbers decide by order, so 1.1.9 is not newer than 1.2.0. If they are equal,
    // any difference in the build gives true: 1.2.3 and 1.2.4 are each newer than the other, so
    // this is no ordering to sort by.
    struct Case {
        Version a, b;
        bool newer;
    } cases[] = {
        {{2, 0, 0}, {1, 9, 9}, true},  {{1, 9, 9}, {2, 0, 0}, false},
        {{1, 2, 3}, {1, 2, 4}, true}, // a different build counts as newer in either direction
        {{1, 2, 4}, {1, 2, 3}, true},  {{1, 2, 3}, {1, 2, 3}, false},
        {{1, 1, 9}, {1, 2, 0}, false}, {{1, 3, 0}, {1, 2, 9}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.isNewerThan(c.b), c.newer) << c.a.toString() << " vs " << c.b.toString();
}

} // namespace
