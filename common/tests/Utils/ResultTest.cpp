#include "Utils/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

enum class ParseError { Short, BadVersion };

Utils::Result<int, ParseError> version(const std::string& text)
{
    if (text.size() < 2) return Utils::Failure(ParseError::Short);
    if (text[0] != 'v') return Utils::Failure(ParseError::BadVersion);
    return std::stoi(text.substr(1));
}

Utils::Result<void, ParseError> check(const std::string& text)
{
    auto v = version(text);
    if (!v) return Utils::Failure(v.error());
    return {};
}

TEST(Result, CarriesTheValueOrTheReason)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
        ParseError error;
    } cases[] = {{"v7", true, 7, {}}, {"v", false, 0, ParseError::Short}, {"x2", false, 0, ParseError::BadVersion}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = version(c.text);
        ASSERT_EQ(r.ok(), c.ok);
        EXPECT_EQ(bool(check(c.text)), c.ok);
        if (c.ok) {
            EXPECT_EQ(*r, c.value);
        } else {
            EXPECT_EQ(r.error(), c.error);
            EXPECT_EQ(check(c.text).error(), c.error);
            EXPECT_EQ(r.valueOr(-1), -1);
        }
    }
}

TEST(Result, OwnsAMoveOnlyValueAndReleasesItOnce)
{
    auto counted = std::make_shared<int>(5);
    {
        Utils::Result<std::shared_ptr<int>, ParseError> a = counted;
        Utils::Result<std::shared_ptr<int>, ParseError> b = a; // copy
        EXPECT_EQ(counted.use_count(), 3);
        b = Utils::Result<std::shared_ptr<int>, ParseError>(Utils::Failure(ParseError::Short));
        EXPECT_EQ(counted.use_count(), 2);
        Utils::Result<std::unique_ptr<int>, ParseError> owned = std::make_unique<int>(9);
        std::unique_ptr<int> taken = std::move(owned).value();
        EXPECT_EQ(*taken, 9);
    }
    EXPECT_EQ(counted.use_count(), 1);
}

enum class WhyNot { Missing, BadText };

const char* toString(WhyNot why)
{
    return why == WhyNot::Missing ? "missing" : "bad text";
}

Utils::Result<int, WhyNot> digit(const std::string& text)
{
    if (text.empty()) return Utils::Failure(WhyNot::Missing);
    if (text.size() != 1 || text[0] < '0' || text[0] > '9')
        return Utils::Failure(WhyNot::BadText, "bad text [" + text + "]");
    return text[0] - '0';
}

TEST(Result, AFailureKeepsItsOwnTextThroughCopiesAndMoves)
{
    auto bad = digit("x7");
    EXPECT_EQ(bad.detail(), "bad text [x7]");
    EXPECT_EQ(bad.message(), "bad text [x7]");
    auto copy = bad;
    auto moved = std::move(bad);
    EXPECT_EQ(copy.message(), "bad text [x7]");
    EXPECT_EQ(moved.message(), "bad text [x7]");
    copy = digit("");
    EXPECT_EQ(copy.detail(), "");
    EXPECT_EQ(copy.message(), "missing");
    const Utils::Result<void, WhyNot> handedUp = moved.failure();
    EXPECT_EQ(handedUp.message(), "bad text [x7]");
    moved = digit("4");
    EXPECT_EQ(*moved, 4);

    Utils::Result<void, WhyNot> none = Utils::Failure(WhyNot::BadText, "bad text [y]");
    Utils::Result<void, WhyNot> kept = none;
    EXPECT_EQ(kept.message(), "bad text [y]");
    kept = Utils::Result<void, WhyNot>();
    EXPECT_TRUE(kept.ok());
    const Utils::Result<void, WhyNot> plain = Utils::Failure(WhyNot::Missing);
    EXPECT_EQ(plain.message(), "missing");
}

TEST(ResultDeathTest, ReadingTheWrongHalfAborts)
{
    EXPECT_DEATH((void)version("v").value(), "value\\(\\) of a failed result");
    EXPECT_DEATH((void)version("v3").error(), "error\\(\\) of a good result");
}

} // namespace
