#include "TallikRest/HttpUtils.h"
#include "TallikRest/LogMask.h"

#include <gtest/gtest.h>

using namespace TallikRest;

TEST(HttpUtils, PathJoinKeepsOneSlash)
{
    struct Case {
        const char* url;
        const char* path;
        const char* joined;
    } cases[] = {
        {"https://h/v4/", "/users", "https://h/v4/users"},
        {"https://h/v4", "users", "https://h/v4/users"},
        {"https://h/v4/", "users", "https://h/v4/users"},
        {"https://h/v4", "/users", "https://h/v4/users"},
        {"https://h/v4", "", "https://h/v4"},
        {"", "/users", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpUtils::appendPathToUrl(c.url, c.path), c.joined) << c.url << c.path;
}

TEST(HttpUtils, QueryEncodingAndSeams)
{
    struct Case {
        const char* url;
        Json params;
        const char* out;
    } cases[] = {
        {"https://h/p?a=1&", Json{{"b", "x y"}}, "https://h/p?a=1&b=x+y"},
        {"https://h/p?a=1", Json{{"b", "x y"}}, "https://h/p?a=1&b=x+y"},
        {"https://h/p", Json{{"", "skip"}, {"k", nullptr}}, "https://h/p?k="},
        {" https://h/p ", Json{{"q", "a&b=c/\xC3\xA9~._-"}}, "https://h/p?q=a%26b%3Dc%2F%C3%A9~._-"},
        {"https://h/p", Json{{"n", 12}, {"f", 12.5}, {"t", true}}, "https://h/p?n=12&f=12.5&t=true"},
        {"https://h/p", Json::object(), "https://h/p"},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpUtils::appendParamsToUrl(c.url, c.params), c.out) << c.out;
    EXPECT_EQ(HttpUtils::encodePathSegment("../a b/c"), "..%2Fa%20b%2Fc");
}

TEST(LogMask, CredentialsNeverShow)
{
    EXPECT_EQ(LogMask::header("authorization", "Bearer abc"), "Bearer***");
    EXPECT_EQ(LogMask::header("Cookie", "sid=1"), "***");
    EXPECT_EQ(LogMask::header("Content-Type", "text/plain"), "text/plain");
    EXPECT_EQ(LogMask::url("https://m/geo?address=x&key=K1&token=T#f"), "https://m/geo?address=x&key=***&token=***#f");
    EXPECT_EQ(LogMask::body(R"({"a":1,"client_secret":"S","list":[{"access_token":"A"}]})"),
              R"({"a":1,"client_secret":"***","list":[{"access_token":"***"}]})");
    EXPECT_EQ(LogMask::body("grant_type=x&refresh_token=R&client_secret=S"),
              "grant_type=x&refresh_token=***&client_secret=***");
    EXPECT_EQ(LogMask::body(R"(cut off {"ws_token": "W", "x")"), R"(cut off {"ws_token": "***", "x")");
}
