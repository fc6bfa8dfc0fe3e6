/*
 * Checks what a request to the service reports and when, with answers given by hand through http()
 * and time moved through clock(). A started request appears in sent unless a token renewal is
 * pending. A 401 for an invalid token asks for one renewal, and setAccessTokenAvailable(ctx(),
 * true) starts the waiting requests again, while onAccessTokenRevoked() fails them. That pending
 * state belongs to the context, so the requests of one test share it.
 */
#include "RestSupport/RestFixture.h"
#include "TKL/TallikWsServerRequest.h"
#include "TKL/TklEnvironment.h"

#include <string>
#include <vector>

using namespace TKL;
using RestSupport::RestFixture;

namespace {

struct Reports {
    int successes = 0;
    std::vector<TSRError> errors;
};

class TklTest : public RestFixture {
protected:
    QString token = "t1";
    int refreshAsks = 0;

    std::shared_ptr<TallikWsServerRequest> ws(TSRType type = TSRType::get)
    {
        // The token comes from a function read when the request is sent, so a test can change
        // token between two sends. The base ends and the path begins with a slash, yet the address
        // sent has just one there.
        return std::make_shared<TallikWsServerRequest>(
            ctx(), [this] { return token; }, "https://api.test/v4/", "/groups", type, std::nullopt,
            TallikServerRequest::Headers{{"X-Persona-Id", "42"}});
    }
    void start(const std::shared_ptr<TallikServerRequest>& r, Reports& out)
    {
        // The callbacks keep a reference to out, so it has to live until the last answer is given.
        // Some tests keep no pointer to the request after this call, and it still has to report.
        r->start([&out](TallikServerRequest&) { ++out.successes; },
                 [&out](TallikServerRequest&, const TSRError& e) { out.errors.push_back(e); });
    }
    void installRefresh()
    {
        // Only counts the asks. The test itself plays the renewal by changing token and calling
        // setAccessTokenAvailable().
        ctx().single<TklEnvironment>().requestAccessTokenRefresh = [this] { ++refreshAsks; };
    }
};

} // namespace

TEST_F(TklTest, StatusAndReturnCodeDecideTheReport)
{
    // A 200 or 201 with a JSON object succeeds if retcode is 0 or absent; another retcode gives
    // type 4 with that code, and an unreadable body or an array gives type 4 with 100. The other
    // statuses here give type 3 with the status as code: 500 and 600 read as server errors, 601,
    // 404 and even 204 as failed requests.
    struct Case {
        int status;
        std::string body;
        int type; // 0: success
        int64_t code;
        const char* mess;
    } cases[] = {
        {201, R"({"retcode":0})", 0, 0, ""},
        {200, R"({"items":[]})", 0, 0, ""},
        {201, R"({"retcode":13})", 4, 13, "Unexpected error"},
        {200, R"({"retcode":6,"error":"bad","error_description":"Bad phone"})", 4, 6, "Bad phone"},
        {200, "not json", 4, 100, "Unexpected server response"},
        {200, "[1]", 4, 100, "Unexpected server response"},
        {600, "{}", 3, 600, "Server error"},
        {500, "{}", 3, 500, "Server error"},
        {601, "{}", 3, 601, "Server request failed"},
        {404, "{}", 3, 404, "Server request failed"},
        {204, "", 3, 204, "Server request failed"},
    };
    for (const Case& c : cases) {
        Reports out;
        auto r = ws();
        start(r, out);
        http().sent.back()->answer(c.status, c.body, {}, "Reason");
        EXPECT_FALSE(r->isRunning()) << c.body;
        if (c.type == 0) {
            EXPECT_EQ(out.successes, 1) << c.body;
            EXPECT_FALSE(r->isFailed());
            continue;
        }
        ASSERT_EQ(out.errors.size(), 1u) << c.status << c.body;
        EXPECT_EQ(out.errors[0].type, c.type) << c.body;
        EXPECT_EQ(out.errors[0].code, c.code) << c.body;
        EXPECT_EQ(out.errors[0].mess.value_or(""), c.mess) << c.body;
        EXPECT_TRUE(r->isFailed());
        EXPECT_EQ(out.errors[0].responseBody.has_value(), c.type == 3);
        EXPECT_EQ(out.errors[0].isTooManyRequests(), c.code == 13);
    }
}

TEST_F(TklTest, SendsTheCurrentTokenAndOwnHeaders)
{
    Reports out;
    auto r = ws(TSRType::post);
    start(r, out);
    auto& s = *http().sent.back();
    EXPECT_EQ(s.request.url, "https://api.test/v4/groups");
    EXPECT_EQ(s.request.method, "POST");
    EXPECT_EQ(s.header("Authorization"), "Bearer t1");
    EXPECT_EQ(s.header("X-Persona-Id"), "42");
}

TEST_F(TklTest, ConnectionFailureAndTimeOutAreNetworkFailures)
{
    Reports refused;
    start(ws(), refused);
    http().sent.back()->refuse("Connection refused");
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0].toString(),
              "TSRError: {type: 1, code: 101, desc: Connection refused, mess: No internet connection}");

    Reports slow;
    auto r = ws();
    start(r, slow);
    // The limit is reached at 30000 exactly: 29999 brings no report, one more does and aborts the
    // exchange.
    clock().advance(29999);
    EXPECT_TRUE(slow.errors.empty());
    clock().advance(1);
    ASSERT_EQ(slow.errors.size(), 1u);
    EXPECT_EQ(slow.errors[0].mess.value_or(""), "Request takes too long to succeed");
    EXPECT_TRUE(http().sent.back()->aborted);
    http().sent.back()->answer(200, "{}"); // too late: nothing more
    EXPECT_EQ(slow.successes, 0);
}

TEST_F(TklTest, InvalidTokenRefreshesOnceThenReports)
{
    installRefresh();
    Reports out;
    auto r = ws();
    start(r, out);
    // The first refusal is held back and asks for a renewal; the request waits for the signal
    // below.
    http().sent[0]->answer(401, R"({"error":"invalid_token"})", {}, "Unauthorized");
    EXPECT_TRUE(out.errors.empty());
    EXPECT_EQ(refreshAsks, 1);
    token = "t2";
    TallikWsServerRequest::setAccessTokenAvailable(ctx(), true);
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(http().sent[1]->header("Authorization"), "Bearer t2");
    // The restarted request is refused too. It asks for no second renewal, which keeps it from
    // going round for ever with a token the server does not accept.
    http().sent[1]->answer(401, R"({"error":"invalid_token"})", {}, "Unauthorized");
    ASSERT_EQ(out.errors.size(), 1u);
    EXPECT_EQ(out.errors[0].type, 3);
    EXPECT_EQ(out.errors[0].code, 401);
    EXPECT_EQ(refreshAsks, 1);

    // Started again before any success: the next invalid token is reported at once.
    start(r, out);
    http().sent[2]->answer(401, R"({"error":"invalid_grant"})", {}, "Unauthorized");
    EXPECT_EQ(refreshAsks, 1);
    ASSERT_EQ(out.errors.size(), 2u);
    EXPECT_EQ(out.errors[1].code, 401);

    // A success ends the count: the next invalid token gets its refresh again.
    start(r, out);
    http().sent[3]->answer(200, R"({"retcode":0})");
    EXPECT_EQ(out.successes, 1);
    start(r, out);
    http().sent[4]->answer(401, R"({"error":"invalid_token"})", {}, "Unauthorized");
    EXPECT_EQ(refreshAsks, 2);
    EXPECT_EQ(out.errors.size(), 2u);
}

// The refusal of the old token arrives once a renewal has stored a new one (the request was on its
// way meanwhile): the request runs again with the stored token and asks for no renewal.
TEST_F(TklTest, InvalidTokenForAnAlreadyRenewedTokenRestartsWithTheStoredOneWithoutARefresh)
{
    installRefresh();
    Reports out;
    start(ws(), out);
    // Only the stored token changes, with no signal: the request was sent with t1, and finding t2
    // stored is enough to restart it.
    token = "t2";
    http().sent[0]->answer(401, R"({"error":"invalid_token"})", {}, "Unauthorized");
    EXPECT_EQ(refreshAsks, 0);
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(http().sent[1]->header("Authorization"), "Bearer t2");
    http().sent[1]->answer(200, R"({"retcode":0})");
    EXPECT_EQ(out.successes, 1);
    EXPECT_TRUE(out.errors.empty());
}

TEST_F(TklTest, TwoInvalidGrantsShareOneRefresh)
{
    installRefresh();
    Reports a, b;
    start(ws(), a);
    start(ws(), b);
    http().sent[0]->answer(401, R"({"error":"invalid_grant"})");
    // The second refusal finds the renewal pending and joins it. After the signal both run again:
    // 2 + 2 = 4 sends.
    http().sent[1]->answer(401, R"({"error":"invalid_grant"})");
    EXPECT_EQ(refreshAsks, 1);
    TallikWsServerRequest::setAccessTokenAvailable(ctx(), true);
    EXPECT_EQ(http().sent.size(), 4u);
}

TEST_F(TklTest, RequestBetweenRefreshSignalsWaitsForTheNewToken)
{
    TallikWsServerRequest::setAccessTokenAvailable(ctx(), false);
    Reports out;
    start(ws(), out);
    // Held back before anything is sent, so the token is read after the signal and is t9, not t1.
    EXPECT_TRUE(http().sent.empty());
    token = "t9";
    TallikWsServerRequest::setAccessTokenAvailable(ctx(), true);
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(http().sent[0]->header("Authorization"), "Bearer t9");
}

TEST_F(TklTest, NoRefresherReportsTheInvalidTokenAtOnce)
{
    Reports out;
    start(ws(), out);
    http().sent[0]->answer(401, R"({"error":"invalid_token"})");
    ASSERT_EQ(out.errors.size(), 1u);
    EXPECT_EQ(out.errors[0].code, 401);
    // Without a refresher nobody would end a pending state, and later requests would wait for
    // ever.
    EXPECT_FALSE(TallikWsServerRequest::accessTokenPending(ctx()));
}

TEST_F(TklTest, RevokedTokenFailsEveryWaiter)
{
    installRefresh();
    Reports refused, waiting;
    start(ws(), refused);
    http().sent[0]->answer(401, R"({"error":"invalid_token"})");
    // This one is never sent, since the renewal asked for by the first is pending; it fails with
    // 401 all the same.
    start(ws(), waiting);
    TallikWsServerRequest::onAccessTokenRevoked(ctx());
    ASSERT_EQ(refused.errors.size(), 1u);
    ASSERT_EQ(waiting.errors.size(), 1u);
    EXPECT_EQ(waiting.errors[0].code, 401);
    EXPECT_EQ(http().sent.size(), 1u);
}

TEST_F(TklTest, DisposedRequestUpdatesStateButReportsNothing)
{
    Reports out;
    auto r = ws();
    start(r, out);
    r->dispose();
    // dispose() does not stop the exchange: the answer still ends the running state, and only the
    // report is dropped.
    http().sent[0]->answer(200, R"({"retcode":0})");
    EXPECT_FALSE(r->isRunning());
    EXPECT_FALSE(r->isFailed());
    EXPECT_EQ(out.successes, 0);

    // Disposed while waiting for the token: never starts.
    TallikWsServerRequest::setAccessTokenAvailable(ctx(), false);
    auto w = ws();
    start(w, out);
    w->dispose();
    TallikWsServerRequest::setAccessTokenAvailable(ctx(), true);
    EXPECT_EQ(http().sent.size(), 1u);
}

// The family's base: start keeps the reports and a request class begins its exchange with it,
// dispose forgets them; through the base a request still runs and logs as its own class.
TEST_F(TklTest, BaseStartAndDisposeReachTheRequestClass)
{
    Reports out;
    auto r = ws();
    BaseServerRequest& base = *r;
    base.start([&out](TallikServerRequest&) { ++out.successes; }, nullptr);
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_TRUE(r->isRunning());
    http().sent[0]->answer(200, R"({"retcode":0})");
    EXPECT_EQ(out.successes, 1);

    // restart() sends again with the callbacks given to start(); dispose() then takes them away,
    // so successes stays 1.
    r->restart();
    base.dispose();
    http().sent[1]->answer(200, R"({"retcode":0})");
    EXPECT_EQ(out.successes, 1);
    EXPECT_FALSE(r->isRunning());
    EXPECT_NE(allLogs().find("[TSR] TallikWsServerRequest: DISPOSED"), std::string::npos);
}

TEST_F(TklTest, FailureBodyWithoutErrorIsLoggedThenReported)
{
    Reports out;
    start(ws(), out);
    http().sent[0]->answer(400, R"({"message":"x"})");
    // The body has no "error" to read, but that must not cost the report: the 400 still gives one
    // failure.
    EXPECT_EQ(out.errors.size(), 1u);
    EXPECT_NE(allLogs().find("[TSR] Error body parsing failed: "), std::string::npos);
}

TEST_F(TklTest, LogsNameTheClassAndMaskCredentials)
{
    Reports out;
    token = "SECRET1";
    start(ws(), out);
    // One secret on each way: the token in the request's header, one in the answer's body and one
    // in its cookie header. The cookie header's name stays in the log and its value becomes ***.
    http().sent[0]->answer(200, R"({"retcode":0,"access_token":"SECRET2"})", {{"Set-Cookie", "SECRET3"}});
    const std::string all = allLogs();
    EXPECT_NE(all.find("[TSR] TallikWsServerRequest: START"), std::string::npos);
    EXPECT_NE(all.find("[TSR] TallikWsServerRequest: SUCCESS - response headers: {Set-Cookie: ***}"),
              std::string::npos);
    for (const char* s : {"SECRET1", "SECRET2", "SECRET3"}) EXPECT_EQ(all.find(s), std::string::npos) << s;
}
