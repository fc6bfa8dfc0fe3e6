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

TEST(ResultDeathTest, ReadingTheWrongHalfAborts)
{
    EXPECT_DEATH((void)version("v").value(), "value\\(\\) of a failed result");
    EXPECT_DEATH((void)version("v3").error(), "error\\(\\) of a good result");
}

} // namespace
