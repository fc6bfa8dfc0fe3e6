#include "TallikRest/LogMask.h"
#include "RestSupport/RestFixture.h"
#include "TallikRest/ServerRequest.h"

#include <gtest/gtest.h>

using namespace TallikRest;

TEST(LogMask, SecretValuesOfBodiesAreMaskedAndTheRestKeptAsItIs)
{
    struct Case {
        const char* what;
        const char* body;
        const char* shown;
    } cases[] = {
        {"captcha session", R"({"retcode":0,"captcha_session":{"id":"s1","g-recaptcha-response-data":"T1"}})",
         R"({"retcode":0,"captcha_session":{"id":"s1","g-recaptcha-response-data":"***"}})"},
        {"tokens of any name and case, spacing kept",
         R"({ "access_token" : "A1", "Refresh_Token":"R1", "token": "T", "id_token":"I", "token_type": "bearer" })",
         R"({ "access_token" : "***", "Refresh_Token":"***", "token": "***", "id_token":"***", "token_type": "bearer" })"},
        {"passwords and secrets", R"({"login":"ann","password":"p\"w","new_password":"N","client_secret":"S"})",
         R"({"login":"ann","password":"***","new_password":"***","client_secret":"***"})"},
        {"verification code as text, error code as a number",
         R"({"phone_number":"+15551230000","code":"123456","error":{"code":6,"message":"bad"}})",
         R"({"phone_number":"+15551230000","code":"***","error":{"code":6,"message":"bad"}})"},
        {"numbers and nested objects", R"({"list":[{"auth_code":"C","secret":42}],"token":null,"n":1})",
         R"({"list":[{"auth_code":"***","secret":***}],"token":null,"n":1})"},
        {"authorization member", R"({"headers":{"Authorization":"Bearer X"}})",
         R"({"headers":{"Authorization":"***"}})"},
        {"form body", "grant_type=password&username=ann&password=P&refresh_token=R&code=1234",
         "grant_type=password&username=ann&password=***&refresh_token=***&code=***"},
        {"form body with an encoded key", "g%2Drecaptcha%2Dresponse%2Ddata=T&id=7",
         "g%2Drecaptcha%2Dresponse%2Ddata=***&id=7"},
        {"cut-off JSON", R"(cut off {"ws_token": "W", "x")", R"(cut off {"ws_token": "***", "x")"},
        {"value cut at the end", R"({"id":1,"refresh_token":"R12)", R"({"id":1,"refresh_token":"***")"},
        {"secret words as values only", R"(["token","password"])", R"(["token","password"])"},
        {"page addresses by scheme and host",
         R"({"url":"https://pay.test/c/s?token=T1","verification_session_url":"https://v.test/s/abc","avatar_url":"https://img.test"})",
         R"({"url":"https://pay.test/***","verification_session_url":"https://v.test/***","avatar_url":"https://img.test"})"},
        {"plain text", "Service unavailable", "Service unavailable"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LogMask::body(c.body), c.shown) << c.what;
}

TEST(LogMask, KeysAreMatchedWholeOrByTheirLastPart)
{
    struct Case {
        const char* key;
        bool secret;
    } cases[] = {
        {"token", true},         {"ACCESS_TOKEN", true},
        {"x-auth-token", true},  {"ws_token", true},
        {"password", true},      {"old_password", true},
        {"secret", true},        {"client_secret", true},
        {"authorization", true}, {"G-Recaptcha-Response-Data", true},
        {"token_type", false},   {"tokens", false},
        {"passwordless", false}, {"secretary", false},
        {"country_code", false}, {"id", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LogMask::secretBodyKey(c.key), c.secret) << c.key;
    for (const char* key : {"code", "Auth_Code", "verification_code"}) EXPECT_TRUE(LogMask::codeKey(key)) << key;
    EXPECT_FALSE(LogMask::codeKey("retcode"));
}

TEST(LogMask, HeadersQueriesAndRequestBodiesHideSecrets)
{
    struct Case {
        const char* name;
        const char* value;
        const char* shown;
    } headers[] = {
        {"Authorization", "Bearer abc", "Bearer***"},
        {"proxy-authorization", "Basic xyz", "Basic***"},
        {"Authorization", "abc", "***"},
        {"X-Auth-Token", "T", "***"},
        {"Set-Cookie", "sid=1", "***"},
        {"Content-Type", "application/json", "application/json"},
    };
    for (const Case& c : headers) EXPECT_EQ(LogMask::header(c.name, c.value), c.shown) << c.name;
    EXPECT_EQ(LogMask::url("https://m/v?code=12&state=s&password=P&Token=T#f"),
              "https://m/v?code=***&state=s&password=***&Token=***#f");
    const Json masked = LogMask::masked(Json::parse(
        R"({"code":"12","retcode":3,"user":{"password":"P","name":"Ann"},"g-recaptcha-response-data":"T"})"));
    EXPECT_EQ(masked.dump(),
              R"({"code":"***","retcode":3,"user":{"password":"***","name":"Ann"},"g-recaptcha-response-data":"***"})");
}

namespace {

class LogMaskRequestTest : public RestSupport::RestFixture {};

} // namespace

TEST_F(LogMaskRequestTest, ARequestAndItsAnswerReachTheLogWithoutTheirSecrets)
{
    auto r = std::make_shared<ServerRequest>(ctx(), nullptr, "https://api.test/v4", "/auth/smart");
    ServerRequestParams p;
    p.setHeader("Content-Type", "application/json");
    p.body["phone_number"] = "+15551239002";
    p.body["g-recaptcha-response-data"] = "CAPTCHA-ANSWER";
    p.body["code"] = "482913";
    p.body["password"] = "hunter2";
    r->execute(r->url(), std::move(p), Performs::postJson(ctx()));
    ASSERT_EQ(http().sent.size(), 1u);
    http().sent[0]->answer(
        200,
        R"({"retcode":0,"access_token":"ACCESS-1","refresh_token":"REFRESH-1","captcha_session":{"id":"s9","g-recaptcha-response-data":"CAPTCHA-2"}})");
    const std::string all = allLogs();
    for (const char* secret : {"CAPTCHA-ANSWER", "482913", "hunter2", "ACCESS-1", "REFRESH-1", "CAPTCHA-2"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    for (const char* kept : {"+15551239002", "\"id\":\"s9\"", "g-recaptcha-response-data"})
        EXPECT_NE(all.find(kept), std::string::npos) << kept;
}
