// Lines, fields, numbers and media lists of RT text.
#include "RTParser.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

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

INSTANTIATE_TEST_SUITE_P(Table, RTParserFields,
                         ::testing::Values(FieldCase{"NOTIFY-DROP  12 ", {"NOTIFY-DROP", "12"}},
                                           FieldCase{"X \"two words\" y", {"X", "two words", "y"}},
                                           FieldCase{"X \"open", {"X", "open"}}, FieldCase{"X \"", {"X", ""}},
                                           FieldCase{" X", {"", "X"}}, FieldCase{"\"ab\"cd", {"ab", "cd"}},
                                           FieldCase{"a \"\" b", {"a", "", "b"}},
                                           FieldCase{"tab\tis text", {"tab\tis", "text"}}));

TEST(RTParserNumbers, SignsWrapAndEverythingElseThrows)
{
    EXPECT_EQ(qv::RTParser::toU32("+12"), 12u);
    EXPECT_EQ(qv::RTParser::toU32("-1"), 4294967295u);
    EXPECT_EQ(qv::RTParser::toU32("4294967295"), 4294967295u);
    for (const char* bad : {"12a", "", "+", "-", "4294967296", "1 2", "0x1"})
        EXPECT_THROW(qv::RTParser::toU32(bad), std::invalid_argument) << bad;
    EXPECT_EQ(qv::RTParser::toI64("-9223372036854775808"), INT64_MIN);
    EXPECT_THROW(qv::RTParser::toI64("9223372036854775808"), std::invalid_argument);
}

TEST(RTParserMedia, FirstItemWinsFlagIsCaseSensitive)
{
    const auto list = qv::RTParser::parseMediaList("Video:p,audio,foo,video");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list.at(1));
    EXPECT_TRUE(list.at(4));
    EXPECT_FALSE(qv::RTParser::parseMediaList("audio:P").at(1));
    EXPECT_TRUE(qv::RTParser::parseMediaList(",,screensharing::p,").at(2));
    EXPECT_TRUE(qv::RTParser::parseMediaList("").empty());
}

class Recorder : public qv::RTParser {
public:
    void onMessage(const Fields& f) override
    {
        if (f[0] == "BOOM") throw std::runtime_error("boom");
        seen.push_back(f[0]);
    }
    Fields seen;
};

TEST(RTParserParse, AThrowingLineDoesNotStopTheOthers)
{
    Recorder r;
    r.parse("A 1\nBOOM\n C\nD");
    EXPECT_EQ(r.seen, (Fields{"A", "", "D"}));
}

} // namespace
