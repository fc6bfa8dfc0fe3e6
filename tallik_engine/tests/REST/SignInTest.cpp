// Sign-in requests, reply records and the phone-number verification with proof of work.
#include "../AppTestUtil/EngineTestUtil.h"
#include "FakeServerTest.h"
#include "RestTestUtil.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "TKE/REST/AuthAPI.h"
#include "TKE/REST/RequestVerificationCode.h"
#include "TKE/REST/RestUtil.h"

#include <gtest/gtest.h>

#include <optional>

using namespace RestTest;
using namespace TKE::REST;

namespace {

const char* kId = "5d1e7a0c93b24f68";
const char* kSecret = "9f3c2a71e8b04d56a1c7e2f90b3d4a58c6e1f2a3b4c5d6e7";

struct SignIn : FakeServerTest {
    void SetUp() override
    {
        TKE::IdentitySection id;
        config.loadSection(id);
        id.device_id = "dev-1";
        config.saveSection(id, 0);
        env.emplace();
    }
    TestUtil::MemConfig config;
};

Reply withTime(const Seen& s, Reply other = {})
{
    if (pathOf(s.target) == "/api/v4/time") return {200, "OK", "{\"_t\":1700000000}"};
    return other;
}

template <class T>
void readInto(T& record, const char* json)
{
    record.readBody(Utils::StrSlice(json));
}

} // namespace

TEST_F(SignIn, RequestsSendTheirMethodPathQueryAndBody)
{
    struct Case {
        const char* name;
        std::function<RefObj::Ptr<Request>(UIDelegate::Ptr)> start;
        const char* method;
        const char* pathAndQuery; // target up to the signature (or whole)
        const char* body;
        uint32_t timeout;
    } cases[] = {
        {"channels",
         [](UIDelegate::Ptr d) {
             auto r = makeRef<GetAuthChannelsRequest>(d);
             r->start("U S");
             return RefObj::Ptr<Request>(r);
         },
         "GET", "/api/v4/phone_number_auth/channels?device_id=dev-1&country_code=U%20S&psig=", "", 20},
        {"create qr",
         [](UIDelegate::Ptr d) {
             auto r = makeRef<CreateQRSessionRequest>(d);
             r->start();
             return RefObj::Ptr<Request>(r);
         },
         "POST", "/api/v4/tallik/qr_auth_sessions?psig=", R"({"client_id":"5d1e7a0c93b24f68"})", 20},
        {"pull qr id is one segment",
         [](UIDelegate::Ptr d) {
             auto r = makeRef<PullQRSessionRequest>(d);
             r->start("../a/b");
             return RefObj::Ptr<Request>(r);
         },
         "GET", "/api/v4/tallik/qr_auth_sessions/..%2Fa%2Fb?device_name=&device_id=dev-1&platform=win&psig=", "", 60},
        {"verify with session sends only the session",
         [](UIDelegate::Ptr d) {
             auto r = makeRef<VerifyCodeRequest>(d);
             r->start("+15550100", "1234", "sess-9");
             return RefObj::Ptr<Request>(r);
         },
         "POST", "/api/v4/phone_number_auth/verify?psig=",
         R"({"session_id":"sess-9","client_id":"5d1e7a0c93b24f68","device_id":"dev-1","device_name":"","platform":"win"})",
         90},
        {"verify with code",
         [](UIDelegate::Ptr d) {
             auto r = makeRef<VerifyCodeRequest>(d);
             r->start("+15550100", "1234", "");
             return RefObj::Ptr<Request>(r);
         },
         "POST", "/api/v4/phone_number_auth/verify?psig=",
         R"({"phone_number":"+15550100","code":"1234","client_id":"5d1e7a0c93b24f68","device_id":"dev-1","device_name":"","platform":"win"})",
         20},
        {"signup without names",
         [](UIDelegate::Ptr d) {
             auto r = makeRef<SignupRequest>(d);
             r->start("+15550100", "sig\"1", 1699990000ull, "Europe/Berlin", "", "", true);
             return RefObj::Ptr<Request>(r);
         },
         "POST", "/api/v4/tallik/subscriptions?psig=",
         R"({"phone_number":"+15550100","signature":"sig\"1","timestamp":1699990000,"os":"win","browser_language":"us","app_uuid":"dev-1","client_id":"5d1e7a0c93b24f68","app_version":"","time_zone":"Europe/Berlin","site_tag":"TALLIK_APP_2","device_id":"dev-1","device_name":"","platform":"win","customizations":{"deny_search_by_name":"off"}})",
         20},
        {"signup with names, not searchable",
         [](UIDelegate::Ptr d) {
             auto r = makeRef<SignupRequest>(d);
             r->start("+1", "s", 1, "UTC", "Ann", "Hi", false);
             return RefObj::Ptr<Request>(r);
         },
         "POST", "/api/v4/tallik/subscriptions?psig=",
         R"({"phone_number":"+1","signature":"s","timestamp":1,"os":"win","browser_language":"us","app_uuid":"dev-1","client_id":"5d1e7a0c93b24f68","app_version":"","time_zone":"UTC","site_tag":"TALLIK_APP_2","device_id":"dev-1","device_name":"","platform":"win","first_name":"Ann","bio":"Hi","customizations":{"deny_search_by_name":"on"}})",
         20},
    };
    serve([](const Seen& s) { return withTime(s); });
    for (const auto& c : cases) {
        auto rec = env->recorder();
        auto r = c.start(rec);
        ASSERT_TRUE(env->pump([&] { return rec->done(); })) << c.name;
        EXPECT_EQ(rec->completed, 1) << c.name << " " << rec->error.description;
        auto all = server->seen();
        const Seen& s = all.back();
        EXPECT_EQ(s.method, c.method) << c.name;
        EXPECT_EQ(s.target.rfind(c.pathAndQuery, 0), 0u) << c.name << ": " << s.target;
        EXPECT_EQ(s.body, c.body) << c.name;
        EXPECT_EQ(r->getIOTimeout(), c.timeout) << c.name;
    }
}

TEST_F(SignIn, ConvertNumberIsBearerWithItsBody)
{
    serve([](const Seen&) { return Reply{200, "OK", R"({"retcode":0,"rented_phone_number":{"id":77}})"}; });
    Request::postRestartWaiting();
    auto rec = env->recorder();
    auto r = makeRef<ConvertNumberRequest>(rec);
    r->start("+1555", "99", "");
    ASSERT_TRUE(env->pump([&] { return rec->done(); }));
    EXPECT_EQ(rec->completed, 1);
    EXPECT_EQ(r->reply.rentedPhoneNumberId, 77u);
    auto s = server->seen().back();
    EXPECT_EQ(s.target, "/api/v4/rented_phone_numbers/convert");
    EXPECT_EQ(s.body, R"({"phone_number":"+1555","code":"99"})");
    EXPECT_NE(s.head.find("Authorization: Bearer "), std::string::npos);
}

TEST(SignInRecords, LoginExpiryIsAbsolute)
{
    Env env; // wall clock 1700000000 while the server time is unknown
    struct Case {
        const char* json;
        uint32_t expiresAt;
    } cases[] = {
        {R"({"retcode":0,"expires_in":3600,"access_token":"a","refresh_token":"r","token_type":"bearer","subscription":{"id":12345678901,"ws_token":"w"}})",
         1700003600},
        {R"({"retcode":0,"access_token":"a"})", 0},
    };
    for (const auto& c : cases) {
        LoginInfo info;
        readInto(info, c.json);
        EXPECT_EQ(info.expiresAt, c.expiresAt) << c.json;
    }
    LoginInfo info;
    readInto(info, cases[0].json);
    EXPECT_EQ(info.subscriptionId, 12345678901ull);
    EXPECT_EQ(info.wsToken, "w");
    EXPECT_EQ(info.accessToken, "a");
    EXPECT_EQ(info.refreshToken, "r");
    EXPECT_EQ(info.tokenType, "bearer");
}

TEST(SignInRecords, ChannelsSkipUnknownTexts)
{
    auto& log = TestUtil::LogCapture::get();
    log.clear();
    AuthChannelsInfo info;
    readInto(info, R"({"retcode":0,"channels":["sms","fax",5,"pstn"],"captcha_channels":["pstn_challenge"]})");
    EXPECT_EQ(info.channels, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(info.captchaChannels, (std::vector<int32_t>{3}));
    EXPECT_EQ(log.count(Log::PNC, "TKE:: unsuported auth channel type [fax]"), 1u);
    EXPECT_EQ(log.count(Log::PNC, "TKE:: unsuported auth channel type [5]"), 1u);
    EXPECT_STREQ(authChannelText(3), "pstn_challenge");
    EXPECT_STREQ(authChannelText(9), "");
}

TEST(ProofOfWork, FirstCounterWithEnoughZeros)
{
    struct Case {
        uint32_t difficulty;
        int32_t counter;
        const char* psig;
    } cases[] = {
        {0, 1, nullptr},
        {1, 2, "04ce39cd3f59b2e78f7c15825158035ef3a8e622b9403e486e95e7fe48ff7da6"},
        {2, 23, "00ea540dffc9207f8283b715de32a676b86020d892991b2259832f73f8574e31"},
        {3, 2444, "00043cdaa0ec2aca81d8f6f45f4e3ba58fb058efcc812159b9fb254355b3047c"},
    };
    for (const auto& c : cases) {
        ProofOfWork p = findProofOfWork(kId, "a1b2c3d4", kSecret, c.difficulty);
        EXPECT_EQ(p.counter, c.counter) << c.difficulty;
        if (c.psig) {
            EXPECT_EQ(p.psig, c.psig) << c.difficulty;
        }
    }
}

TEST_F(SignIn, VerificationCodeSteps)
{
    const std::string step1 =
        R"({"retcode":10,"error_description":{"signature":{"nonce":"a1b2c3d4","hash_difficulty":2}}})";
    struct Case {
        const char* name;
        std::string first;
        std::string second;
        std::string captcha;
        bool completed;
        ErrorInfo error;
        int32_t phoneNumberError;
        size_t requests;
    } cases[] = {
        {"success",
         step1,
         R"({"retcode":0,"pstn_challenge":{"auth_code":"12","session_id":"s-1","call_sid":"c-1"},"debug":{"code":"4242"}})",
         "",
         true,
         {},
         0,
         2},
        {"refused number",
         step1,
         R"({"retcode":5,"error_description":"Invalid","errors":{"phone_number":["invalid_carrier"]}})",
         "cap",
         false,
         {4, 5, "Invalid", ""},
         3,
         2},
        {"first retcode 0", R"({"retcode":0})", "", "", false, {2, 0, "Bad retcode for step1 number auth", ""}, 0, 1},
        {"difficulty 6",
         R"({"retcode":10,"error_description":{"signature":{"nonce":"n","hash_difficulty":6}}})",
         "",
         "",
         false,
         {2, 6, "Bad dificulty value for step1 number auth", ""},
         0,
         1},
    };
    for (const auto& c : cases) {
        server.reset();
        serve([&](const Seen& s) {
            return Reply{200, "OK", queryParam(s.target, "psig").empty() ? c.first : c.second};
        });
        auto rec = env->recorder();
        auto r = makeRef<RequestVerificationCode>(rec);
        r->start(ChannelPSTNChallenge, "US", "+15550100", c.captcha);
        ASSERT_TRUE(env->pump([&] { return rec->done(); })) << c.name;
        EXPECT_EQ(rec->completed, c.completed ? 1 : 0) << c.name;
        if (!c.completed) {
            EXPECT_EQ(rec->error.type, c.error.type) << c.name;
            EXPECT_EQ(rec->error.code, c.error.code) << c.name;
            EXPECT_EQ(rec->error.description, c.error.description) << c.name;
        }
        EXPECT_EQ(r->step2.phoneNumberError, c.phoneNumberError) << c.name;
        auto seen = server->seen();
        ASSERT_EQ(seen.size(), c.requests) << c.name;
        EXPECT_EQ(seen[0].target, "/api/v4/phone_number_auth/smart") << c.name;
        EXPECT_EQ(seen[0].method, "POST");
        if (c.requests < 2) continue;
        EXPECT_EQ(seen[1].target, "/api/v4/phone_number_auth/smart?psig=00ea540dffc9207f8283b715de32a676b86020d892991b2"
                                  "259832f73f8574e31&nonce=a1b2c3d4&w=23&client_id=5d1e7a0c93b24f68")
            << c.name;
        std::string body =
            R"({"channels":["pstn_challenge"],"country_code":"US","phone_number":"+15550100","platform":"win","device_id":"dev-1")";
        if (!c.captcha.empty()) body += R"(,"g-recaptcha-response-data":")" + c.captcha + "\"";
        EXPECT_EQ(seen[1].body, body + "}") << c.name;
        if (c.completed) {
            EXPECT_EQ(r->step2.authCode, "12");
            EXPECT_EQ(r->step2.challengeSessionId, "s-1");
            EXPECT_EQ(r->step2.callSid, "c-1");
            EXPECT_EQ(r->step2.debugCode, "4242");
        }
    }
}

TEST(SignInRecords, PhoneNumberErrorKinds)
{
    struct Case {
        const char* json;
        int32_t expected;
    } cases[] = {
        {R"({"retcode":1})", 0},
        {R"({"retcode":1,"errors":{"phone_number":["tallik_number"]}})", 2},
        {R"({"retcode":1,"errors":{"phone_number":["invalid_carrier"]}})", 3},
        {R"({"retcode":1,"errors":{"phone_number":["taken"]}})", 1},
        {R"({"retcode":1,"errors":{"phone_number":["invalid_carrier","tallik_number"]}})", 2},
    };
    for (const auto& c : cases) {
        NumberAuthStep2 s;
        readInto(s, c.json);
        EXPECT_EQ(s.phoneNumberError, c.expected) << c.json;
    }
}
