// Lines, fields, numbers and media lists of RT text.
#include "RTParser.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// A run of CR and LF characters in any mix acts as one separator, so a text made only of line ends
// gives no lines at all.
TEST(RTParserLines, RunsOfCrLfSeparateAndEmptyLinesDoNotExist)
{
    EXPECT_EQ(qv::RTParser::splitLines("A\r\n\r\nB\n"), (Fields{"A", "B"}));
    EXPECT_TRUE(qv::RTParser::splitLines("\r\n\r\n\n").empty());
    EXPECT_TRUE(qv::RTParser::splitLines("").empty());
}

struct FieldCase {
    std::string line;
    Fields fields;
};

class RTParserFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(RTParserFields, Split)
{
    EXPECT_EQ(qv::RTParser::splitFields(GetParam().line), GetParam().fields);
}

// Spaces after a field collapse and a trailing one adds nothing, but a leading space yields an
// empty first field. Quotes keep spaces inside a field, and the closing quote ends it even without
// a space, so "ab"cd gives two fields. An unclosed quote runs to the end of the line. A tab does
// not separate.
INSTANTIATE_TEST_SUITE_P(Table, RTParserFields,
                         ::testing::Values(FieldCase{"NOTIFY-DROP  12 ", {"NOTIFY-DROP", "12"}},
                                           FieldCase{"X \"two words\" y", {"X", "two words", "y"}},
                                           FieldCase{"X \"open", {"X", "open"}}, FieldCase{"X \"", {"X", ""}},
                                           FieldCase{" X", {"", "X"}}, FieldCase{"\"ab\"cd", {"ab", "cd"}},
                                           FieldCase{"a \"\" b", {"a", "", "b"}},
                                           FieldCase{"tab\tis text", {"tab\tis", "text"}}));

TEST(RTParserNumbers, SignsWrapAndEverythingElseIsRefused)
{
    EXPECT_EQ(qv::RTParser::toU32("+12").value(), 12u);
    // A minus sign is accepted for the unsigned type and wraps modulo 2^32, so -1 becomes
    // 4294967295. A magnitude beyond 32 bits is refused instead.
    EXPECT_EQ(qv::RTParser::toU32("-1").value(), 4294967295u);
    EXPECT_EQ(qv::RTParser::toU32("4294967295").value(), 4294967295u);
    for (const char* bad : {"12a", "", "+", "-", "4294967296", "1 2", "0x1"}) {
        const auto refused = qv::RTParser::toU32(bad);
        ASSERT_FALSE(refused.ok()) << bad;
        EXPECT_EQ(refused.error(), qv::Error::BadNumber) << bad;
    }
    EXPECT_EQ(qv::RTParser::toI64("-9223372036854775808").value(), INT64_MIN);
    EXPECT_FALSE(qv::RTParser::toI64("9223372036854775808").ok());
    EXPECT_FALSE(qv::RTParser::toI64("92233720368547758080").ok()) << "digits past the limit never wrap";
    // This is ten times 2^32, which would wrap to 0 if overflow were only checked at the end.
    EXPECT_FALSE(qv::RTParser::toU32("42949672960").ok());
}

TEST(RTParserMedia, FirstItemWinsFlagIsCaseSensitive)
{
    // Names match in any case, so Video and video are the same item and the first one's p flag
    // stands. The unknown foo is skipped, leaving audio under 1 and video under 4.
    const auto list = qv::RTParser::parseMediaList("Video:p,audio,foo,video");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list.at(1));
    EXPECT_TRUE(list.at(4));
    // A capital P does not set the flag, yet the item itself is kept; at(1) relies on that.
    EXPECT_FALSE(qv::RTParser::parseMediaList("audio:P").at(1));
    EXPECT_TRUE(qv::RTParser::parseMediaList(",,screensharing::p,").at(2));
    EXPECT_TRUE(qv::RTParser::parseMediaList("").empty());
}

// Records the first field of each line that succeeds. BOOM throws and N with a bad number returns
// a failure, the two ways a handler can reject a line.
class Recorder : public qv::RTParser {
public:
    Utils::Result<void, qv::Error> onMessage(const Fields& f) override
    {
        if (f[0] == "BOOM") throw std::runtime_error("boom");
        if (f[0] == "N") {
            const auto n = toU32(f.at(1));
            if (!n) return Utils::Failure(n.error());
        }
        seen.push_back(f[0]);
        return {};
    }
    Fields seen;
};

TEST(RTParserParse, AThrowingLineDoesNotStopTheOthers)
{
    Recorder r;
    r.parse("A 1\nBOOM\n C\nD");
    // The empty entry is the line " C": its leading space makes the first field empty. BOOM throws
    // before it is recorded.
    EXPECT_EQ(r.seen, (Fields{"A", "", "D"}));
}

TEST(RTParserParse, ARefusedLineIsLoggedAndTheOthersRun)
{
    TestSupport::LogCapture log;
    Recorder r;
    r.parse("N 1x\nN 7\nD");
    EXPECT_EQ(r.seen, (Fields{"N", "D"}));
    // The failure returned for 1x is turned into this log text by parse, which then goes on to N 7
    // and D.
    EXPECT_TRUE(log.has(Log::FLT,
                        "RT processing error: bad lexical cast: source type value could not be interpreted as target"));
}

} // namespace
