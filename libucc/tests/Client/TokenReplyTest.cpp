#include "ZAZ/UI/Session/TokenReply.h"

#include <gtest/gtest.h>

using ZAZ::UI::TokenReply;

namespace {

TEST(TokenReplyTest, RepliesByStatusAndBody)
{
    struct Case {
        uint32_t status;
        const char* body;
        TokenReply::Outcome outcome;
    } cases[] = {
        {200, R"({"access_token":"A","refresh_token":"R","expires_in":3600})", TokenReply::Tokens},
        {200, R"({"access_token":"A","expires_in":3600})", TokenReply::Retry},
        {200, R"({"refresh_token":"R"})", TokenReply::Retry},
        {200, "not json", TokenReply::Retry},
        {400, R"({"error":"invalid_grant"})", TokenReply::Revoked},
        {401, R"({"error":"invalid_grant"})", TokenReply::Revoked},
        {400, R"({"error":"invalid_grant2"})", TokenReply::Retry},
        {400, R"({"error":"invalid_request","error_description":"bad"})", TokenReply::Retry},
        {400, "{", TokenReply::Retry},
        {503, R"({"error":"invalid_grant"})", TokenReply::Retry},
        {0, "", TokenReply::Retry},
    };
    for (const Case& c : cases) {
        TokenReply r = TokenReply::read(c.status, c.body);
        EXPECT_EQ(r.outcome, c.outcome) << c.status << " " << c.body;
    }
    TokenReply ok = TokenReply::read(200, R"({"access_token":"A","refresh_token":"R"})");
    EXPECT_EQ(ok.accessToken, "A");
    EXPECT_EQ(ok.refreshToken, "R");
    EXPECT_EQ(ok.expiresIn, 0u) << "no expires_in gives 0";
}

TEST(TokenReplyTest, ReasonNeverCarriesTheBodyOrATokenAndIsTruncated)
{
    TokenReply r = TokenReply::read(200, R"({"access_token":"SECRET-ACCESS"})");
    EXPECT_EQ(r.reason.find("SECRET"), std::string::npos);
    EXPECT_TRUE(r.accessToken.empty());

    const std::string longText(500, 'x');
    TokenReply e = TokenReply::read(400, R"({"error":")" + longText + R"(","refresh_token":"RT-SECRET"})");
    EXPECT_EQ(e.outcome, TokenReply::Retry);
    EXPECT_LT(e.reason.size(), 200u);
    EXPECT_EQ(e.reason.find("RT-SECRET"), std::string::npos);
}

TEST(TokenReplyTest, FormBodyOrderAndEncoding)
{
    // '+' would read back as a blank: it is encoded; '/' is legal in a form value and stays.
    EXPECT_EQ(TokenReply::formBody("5d1e", "s+/=", "r/t+", "", ""),
              "client_id=5d1e&client_secret=s%2B/%3D&grant_type=refresh_token&refresh_token=r/t%2B");
    EXPECT_EQ(TokenReply::formBody("c", "s", "r", "dev 1", "Work PC"),
              "client_id=c&client_secret=s&grant_type=refresh_token&refresh_token=r&device_id=dev%201&device_name="
              "Work%20PC");
}

} // namespace
