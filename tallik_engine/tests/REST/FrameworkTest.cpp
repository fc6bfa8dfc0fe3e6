// The request framework: signature, masking, outcome dispatch, server clock, retries and the
// token gate, against a scripted loopback server with an injected clock.
#include "../AppTestUtil/EngineTestUtil.h"
#include "FakeServerTest.h"
#include "RestTestUtil.h"

#include "TKE/Application.h"
#include "TKE/REST/ClientAPIRequiest.h"
#include "TKE/REST/RestUtil.h"

#include <gtest/gtest.h>

using namespace RestTest;
using TKE::REST::Request;

namespace {

const char* kId = "5d1e7a0c93b24f68";
const char* kSecret = "9f3c2a71e8b04d56a1c7e2f90b3d4a58c6e1f2a3b4c5d6e7";

class Plain : public TKE::REST::ClientAPIRequiest<TKE::REST::ReplyStatus> {
public:
    Plain(TKE::REST::UIDelegate::Ptr d, uint32_t f = 0, int32_t retries = 0) : ClientAPIRequiest("Plain", std::move(d))
    {
        flags |= f;
        retriesLeft = retries;
    }
};

class Throwing : public TKE::REST::ClientRequest {
public:
    using ClientRequest::ClientRequest;
    void onResponse(Utils::StrSlice) override { throw 42; }
};

struct Fixture : FakeServerTest {
    void SetUp() override { env.emplace(); }
    void setToken(const std::string& token)
    {
        TKE::IdentitySection id;
        config.loadSection(id);
        id.access_token = token;
        config.saveSection(id, 0);
    }
    static std::string bearerOf(const Seen& s)
    {
        size_t p = s.head.find("Authorization: Bearer ");
        if (p == std::string::npos) return "<none>";
        p += 22;
        return s.head.substr(p, s.head.find("\r\n", p) - p);
    }
    TestUtil::MemConfig config;
};

Reply timeReply(const Seen& s, uint32_t t = 1700000000)
{
    if (pathOf(s.target) == "/api/v4/time") return {200, "OK", "{\"_t\":" + std::to_string(t) + "}"};
    return {};
}

} // namespace

TEST(RestSignature, GoldenValues)
{
    const std::string sig = "psig=4cbfbc1828057d110f94073207d6a6fe8637254d7f05de4559503e068b98b6aa"
                            "&cnonce=00000000000000ff&client_id=5d1e7a0c93b24f68&_t=1700000000";
    struct Case {
        const char* url;
        std::string expected;
    } cases[] = {
        {"https://h/api/v4/time", "https://h/api/v4/time?" + sig},
        {"https://h/api/v4/x?a=1", "https://h/api/v4/x?a=1&" + sig},
        {"https://h/api/v4/x?a=1&psig=old&cnonce=1&client_id=2&_t=3", "https://h/api/v4/x?a=1&" + sig},
        {"https://h/api/v4/x?psig=old&cnonce=1&client_id=2&_t=3", "https://h/api/v4/x?" + sig},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Request::signedURL(c.url, kId, kSecret, "00000000000000ff", 1700000000), c.expected) << c.url;
}

TEST(RestUtil, MasksSecretMembers)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"access_token":"abc","refresh_token":"r1","token_type":"bearer"})",
         R"({"access_token":"***","refresh_token":"***","token_type":"bearer"})"},
        {R"({"subscription":{"id":5,"ws_token":"w\"x"}})", R"({"subscription":{"id":5,"ws_token":"***"}})"},
        {R"({"signature": "s", "timestamp": 7, "code" : 123456})",
         R"({"signature": "***", "timestamp": 7, "code" : ***})"},
        {R"({"pstn_challenge":{"auth_code":"9","session_id":"q"},"client_secret":"k"})",
         R"({"pstn_challenge":{"auth_code":"***","session_id":"q"},"client_secret":"***"})"},
        {R"({"note":"code","list":["code",1]})", R"({"note":"code","list":["code",1]})"},
        {R"({"debug":{"code":"4242"}})", R"({"debug":{"code":"***"}})"},
        {R"({"phone":"+1","captcha":{"g-recaptcha-response-data":"c4","captcha_token":"t"},"token":"x"})",
         R"({"phone":"+1","captcha":{"g-recaptcha-response-data":"***","captcha_token":"***"},"token":"***"})"},
        {R"({"password":"hunter2","token_type":"bearer"})", R"({"password":"***","token_type":"bearer"})"},
        {"not json", "not json"},
    };
    for (const auto& c : cases) EXPECT_EQ(TKE::REST::maskSecrets(c.in), c.out) << c.in;
}

TEST(RestUtil, PathSegmentIsOneEncodedSegment)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"abc-1_2.3~", "abc-1_2.3~"},
                 {"a/b", "a%2Fb"},
                 {"../x", "..%2Fx"},
                 {"a b?c#d&e", "a%20b%3Fc%23d%26e"},
                 {"", ""}};
    for (const auto& c : cases) {
        std::string out;
        TKE::REST::appendPathSegment(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST_F(Fixture, OutcomeByStatus)
{
    struct Case {
        const char* name;
        Reply reply;
        bool completed;
        TKE::REST::ErrorInfo error;
        uint32_t flags = 0;
    } cases[] = {
        {"2xx retcode 0", {200, "OK", R"({"retcode":0})"}, true, {}},
        {"2xx refused",
         {200, "OK", R"({"retcode":7,"error_description":"bad","errors":"list"})"},
         false,
         {4, 7, "bad", "list"}},
        {"2xx not JSON", {200, "OK", "<html>"}, false, {2, -1, "Reply is not a JSON object", ""}},
        {"404", {404, "Not Found", R"({"retcode":1})"}, false, {4, 404, "Not Found", ""}},
        {"401 unsigned not bearer",
         {401, "Unauthorized", R"({"error":"invalid_token"})"},
         false,
         {4, 401, "Unauthorized", ""}},
        {"503 no retries", {503, "Service Unavailable", "{}"}, false, {3, 503, "Service Unavailable", ""}},
        // The transport's own code and text.
        {"closed unanswered", {200, "OK", "", true}, false, {1, 0, "", ""}},
        {"bearer 4xx not JSON", {403, "Forbidden", "<html>"}, false, {3, 403, "Forbidden", ""}, Request::Bearer},
        {"bearer 401 other error",
         {401, "Unauthorized", R"({"error":"expired"})"},
         false,
         {4, 401, "Unauthorized", ""},
         Request::Bearer},
        {"signed 401 invalid_token",
         {401, "Unauthorized", R"({"error":"invalid_token"})"},
         false,
         {4, 401, "Unauthorized", ""},
         Request::Signed},
    };
    ScriptedReply current;
    serve([&](const Seen& s) { return pathOf(s.target) == "/api/v4/time" ? timeReply(s) : current.get(); });
    Request::postRestartWaiting();
    for (const auto& c : cases) {
        current.set(c.reply);
        auto rec = env->recorder();
        auto r = makeRef<Plain>(rec, c.flags);
        r->send("/x", "");
        ASSERT_TRUE(env->pump([&] { return rec->done(); })) << c.name;
        EXPECT_EQ(rec->completed, c.completed ? 1 : 0) << c.name;
        if (!c.completed) {
            EXPECT_EQ(rec->error.type, c.error.type) << c.name;
            if (c.error.type == 1) continue;
            EXPECT_EQ(rec->error.code, c.error.code) << c.name;
            EXPECT_EQ(rec->error.description, c.error.description) << c.name;
            EXPECT_EQ(rec->error.message, c.error.message) << c.name;
        }
    }
}

TEST_F(Fixture, ExceptionWithoutTextIsUnknown)
{
    serve([](const Seen&) { return Reply{}; });
    auto rec = env->recorder();
    auto r = makeRef<Throwing>("Throwing", rec);
    r->send("/x", "");
    ASSERT_TRUE(env->pump([&] { return rec->done(); }));
    EXPECT_EQ(rec->error.type, 2);
    EXPECT_EQ(rec->error.code, -1);
    EXPECT_EQ(rec->error.description, "UNKNOWN EXCEPTION");
}

TEST_F(Fixture, ServerErrorRetriedEveryFiveSecondsThenType3)
{
    serve([](const Seen&) { return Reply{503, "Service Unavailable", "{}"}; });
    auto rec = env->recorder();
    auto r = makeRef<Plain>(rec, 0, 3);
    r->send("/x", "");
    ASSERT_TRUE(env->pump([&] { return rec->done(); }));
    EXPECT_EQ(server->count(), 4u);
    EXPECT_EQ(env->delayList(), (std::vector<uint32_t>{5000, 5000, 5000}));
    auto times = env->delayTimeList();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[1] - times[0], 5000u);
    EXPECT_EQ(times[2] - times[1], 5000u);
    EXPECT_EQ(rec->error.type, 3);
    EXPECT_EQ(rec->error.code, 503);
    EXPECT_EQ(rec->error.description, "Service Unavailable");
}

TEST_F(Fixture, CancelledRequestIsNotRestartedAndReportsNothing)
{
    serve([](const Seen&) { return Reply{503, "Service Unavailable", "{}"}; });
    env->holdDelayed = true;
    auto rec = env->recorder();
    auto r = makeRef<Plain>(rec, 0, 1);
    r->send("/x", "");
    ASSERT_TRUE(env->waitDelays(1));
    r->cancel();
    env->onLoop([] {});
    env->fireDelayed();
    env->onLoop([] {});
    env->queue->runAll();
    EXPECT_EQ(server->count(), 1u);
    EXPECT_FALSE(rec->done());
}

TEST_F(Fixture, SignedRequestsWaitForOneServerTimeAndGoInOrder)
{
    serve([](const Seen& s) { return timeReply(s); });
    auto ra = env->recorder();
    auto rb = env->recorder();
    auto a = makeRef<Plain>(ra, Request::Signed);
    auto b = makeRef<Plain>(rb, Request::Signed);
    env->onLoop([&] {
        a->send("/a", "q=1");
        b->send("/b", "");
    });
    ASSERT_TRUE(env->pump([&] { return ra->done() && rb->done(); }));
    EXPECT_EQ(ra->completed + rb->completed, 2);
    auto seen = server->seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(pathOf(seen[0].target), "/api/v4/time");
    EXPECT_EQ(pathOf(seen[1].target), "/api/v4/a");
    EXPECT_EQ(pathOf(seen[2].target), "/api/v4/b");
    const std::string& t = seen[1].target;
    EXPECT_EQ(t.rfind("/api/v4/a?q=1&psig=", 0), 0u) << t;
    std::string nonce = queryParam(t, "cnonce");
    EXPECT_EQ(nonce.size(), 16u);
    EXPECT_EQ(queryParam(t, "client_id"), kId);
    EXPECT_EQ(queryParam(t, "_t"), "1699999999");
    EXPECT_EQ(queryParam(t, "psig"), TKE::REST::sha256Hex(std::string(kId) + nonce + "1699999999" + kSecret));
    EXPECT_NE(queryParam(seen[2].target, "cnonce"), nonce);
}

TEST_F(Fixture, StaleServerClockIsFetchedAgain)
{
    struct Case {
        uint64_t ageSec;
        size_t timeRequests;
    } cases[] = {{1800, 1}, {1801, 2}};
    for (const auto& c : cases) {
        env->onLoop([] { Request::resetStateForTests(); });
        server.reset();
        serve([](const Seen& s) { return timeReply(s); });
        auto r1 = env->recorder();
        makeRef<Plain>(r1, Request::Signed)->send("/a", "");
        ASSERT_TRUE(env->pump([&] { return r1->done(); }));
        env->clockMs += c.ageSec * 1000;
        auto r2 = env->recorder();
        makeRef<Plain>(r2, Request::Signed)->send("/b", "");
        ASSERT_TRUE(env->pump([&] { return r2->done(); }));
        size_t times = 0;
        for (const auto& s : server->seen()) times += pathOf(s.target) == "/api/v4/time";
        EXPECT_EQ(times, c.timeRequests) << c.ageSec;
        // A fresh sync signs with the new server time, a kept one with the time moved on.
        uint64_t t = c.timeRequests == 2 ? 1699999999 : 1700000000 + c.ageSec - 1;
        EXPECT_EQ(queryParam(server->seen().back().target, "_t"), std::to_string(t)) << c.ageSec;
    }
}

TEST_F(Fixture, ServerTimeWithoutTimeFailsEveryWaiterAfterRetries)
{
    // Both requests wait for the server time; a cancelled one gets the failure too.
    for (bool cancelFirst : {false, true}) {
        SCOPED_TRACE(cancelFirst ? "first cancelled" : "none cancelled");
        env->onLoop([] { Request::resetStateForTests(); });
        server.reset();
        serve([](const Seen& s) {
            return pathOf(s.target) == "/api/v4/time" ? Reply{200, "OK", "{\"_t\":0}"} : Reply{};
        });
        auto ra = env->recorder();
        auto rb = env->recorder();
        auto a = makeRef<Plain>(ra, Request::Signed);
        auto b = makeRef<Plain>(rb, Request::Signed);
        env->onLoop([&] {
            a->send("/a", "");
            b->send("/b", "");
            if (cancelFirst) a->cancel();
        });
        ASSERT_TRUE(env->pump([&] { return rb->done(); }));
        env->queue->runAll();
        EXPECT_EQ(server->count(), 4u);
        EXPECT_TRUE(ra->done());
        for (auto* rec : {ra.get(), rb.get()}) {
            ASSERT_TRUE(rec->done());
            EXPECT_EQ(rec->error.type, TKE::REST::StatusFailure);
            EXPECT_EQ(rec->error.code, 200);
            EXPECT_EQ(rec->error.description, "Fail get server time");
        }
    }
}

TEST_F(Fixture, BearerTokenThatWouldSplitTheHeadFailsUnsent)
{
    const struct {
        const char* name;
        std::string token;
    } cases[] = {
        {"CR LF and a header", "tok\r\nX-Injected: yes"},
        {"LF", "tok\nX-Injected: yes"},
        {"CR", "tok\rX-Injected: yes"},
        {"NUL", std::string("tok\0X-Injected: yes", 19)},
    };
    serve([](const Seen&) { return Reply{}; });
    Request::postRestartWaiting();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setToken(c.token);
        auto rec = env->recorder();
        // Retries left: a refused token is not tried again.
        makeRef<Plain>(rec, Request::Bearer, 2)->send("/a", "");
        ASSERT_TRUE(env->pump([&] { return rec->done(); }));
        EXPECT_EQ(rec->failed, 1);
        EXPECT_EQ(rec->error.type, TKE::REST::LocalFailure);
        EXPECT_EQ(rec->error.code, -1);
        EXPECT_EQ(rec->error.description, "Access token can't be sent in a header");
    }
    EXPECT_TRUE(env->delayList().empty());
    // The server answers one connection at a time: once a clean request is done, it has read
    // every earlier one.
    setToken("tok-1");
    auto rec = env->recorder();
    makeRef<Plain>(rec, Request::Bearer)->send("/a", "");
    ASSERT_TRUE(env->pump([&] { return rec->done(); }));
    EXPECT_EQ(rec->completed, 1);
    EXPECT_EQ(server->connections(), 1u);
    EXPECT_EQ(server->received().find("X-Injected"), std::string::npos);
    ASSERT_EQ(server->count(), 1u);
    EXPECT_EQ(bearerOf(server->seen()[0]), "tok-1");
}

TEST_F(Fixture, BearerRequestHeldUntilRestartWaiting)
{
    setToken("tok-1");
    serve([](const Seen&) { return Reply{}; });
    auto rec = env->recorder();
    makeRef<Plain>(rec, Request::Bearer)->send("/a", "");
    env->onLoop([] {});
    env->onLoop([] {});
    EXPECT_EQ(server->count(), 0u);
    Request::postRestartWaiting();
    ASSERT_TRUE(env->pump([&] { return rec->done(); }));
    ASSERT_EQ(server->count(), 1u);
    EXPECT_EQ(bearerOf(server->seen()[0]), "tok-1");
}

TEST_F(Fixture, AccessTokenStaysWithTheApiHostAcrossRedirects)
{
    setToken("tok-1");
    FakeWebServer other([](const Seen&) { return Reply{}; });
    serve([&](const Seen&) {
        Reply r{302, "Found", "{}"};
        r.location = "http://127.0.0.1:" + std::to_string(other.port) + "/elsewhere";
        return r;
    });
    auto rec = env->recorder();
    makeRef<Plain>(rec, Request::Bearer)->send("/a", "");
    Request::postRestartWaiting();
    ASSERT_TRUE(env->pump([&] { return rec->done(); }));
    ASSERT_EQ(server->count(), 1u);
    EXPECT_EQ(bearerOf(server->seen()[0]), "tok-1");
    ASSERT_EQ(other.count(), 1u);
    EXPECT_EQ(other.seen()[0].head.find("Authorization"), std::string::npos);
}

TEST_F(Fixture, InvalidTokenRefreshesOnceAndRerunsHeldInOrder)
{
    setToken("old");
    serve([&](const Seen& s) {
        if (bearerOf(s) == "old") return Reply{401, "Unauthorized", R"({"error":"invalid_token"})"};
        return Reply{};
    });
    Request::postRestartWaiting();
    auto ra = env->recorder();
    auto rb = env->recorder();
    auto rc = env->recorder();
    auto b = makeRef<Plain>(rb, Request::Bearer);
    auto c = makeRef<Plain>(rc, Request::Bearer);
    env->refresher.action = [&] {
        b->send("/b", "");
        c->send("/c", "");
        env->onLoop([] {});
        setToken("new");
        Request::postRestartWaiting();
    };
    makeRef<Plain>(ra, Request::Bearer)->send("/a", "");
    ASSERT_TRUE(env->pump([&] { return ra->done() && rb->done() && rc->done(); }));
    EXPECT_EQ(env->refresher.refreshes.load(), 1);
    EXPECT_EQ(ra->completed + rb->completed + rc->completed, 3);
    auto seen = server->seen();
    std::vector<std::string> order;
    for (const auto& s : seen) order.push_back(pathOf(s.target) + " " + bearerOf(s));
    EXPECT_EQ(order, (std::vector<std::string>{"/api/v4/a old", "/api/v4/a new", "/api/v4/b new", "/api/v4/c new"}));
}

// The reply refusing the old token comes once a renewal has stored the new one (the request was
// on its way meanwhile): the request runs again with the new token and asks for no renewal.
TEST_F(Fixture, InvalidTokenForAnAlreadyRenewedTokenRerunsWithTheNewOneWithoutARefresh)
{
    setToken("old");
    serve([&](const Seen& s) {
        if (bearerOf(s) != "old") return Reply{};
        setToken("new");
        return Reply{401, "Unauthorized", R"({"error":"invalid_token"})"};
    });
    Request::postRestartWaiting();
    auto ra = env->recorder();
    makeRef<Plain>(ra, Request::Bearer)->send("/a", "");
    ASSERT_TRUE(env->pump([&] { return ra->done(); }));
    EXPECT_EQ(ra->completed, 1);
    EXPECT_EQ(env->refresher.refreshes.load(), 0);
    std::vector<std::string> order;
    for (const auto& s : server->seen()) order.push_back(pathOf(s.target) + " " + bearerOf(s));
    EXPECT_EQ(order, (std::vector<std::string>{"/api/v4/a old", "/api/v4/a new"}));
}

// The session owning the token may end between the refusal and the refresh task on the UI queue.
TEST_F(Fixture, RefreshTaskAsksTheTokenOwnerOfWhenItRuns)
{
    setToken("old");
    serve([](const Seen&) { return Reply{401, "Unauthorized", R"({"error":"invalid_token"})"}; });
    Request::postRestartWaiting();
    auto ra = env->recorder();
    makeRef<Plain>(ra, Request::Bearer)->send("/a", "");
    ASSERT_TRUE(env->queue->waitWoken(std::chrono::steady_clock::now() + std::chrono::seconds(10), true));
    CountingRefresher next;
    TKE::REST::Environment::get().refresher = &next;
    env->queue->runAll();
    EXPECT_EQ(env->refresher.refreshes.load(), 0);
    EXPECT_EQ(next.refreshes.load(), 1);
    EXPECT_FALSE(ra->done());
    TKE::REST::Environment::get().refresher = &env->refresher;
}

TEST_F(Fixture, RevokedRefreshFailsHeldAndLaterBearerRequests)
{
    setToken("old");
    serve([](const Seen&) { return Reply{401, "Unauthorized", R"({"error":"invalid_token"})"}; });
    Request::postRestartWaiting();
    env->refresher.action = [] { Request::postFailHeld("Refresh token revoked"); };
    auto ra = env->recorder();
    makeRef<Plain>(ra, Request::Bearer)->send("/a", "");
    ASSERT_TRUE(env->pump([&] { return ra->done(); }));
    EXPECT_EQ(ra->error.type, 4);
    EXPECT_EQ(ra->error.code, 401);
    EXPECT_EQ(ra->error.description, "Refresh token revoked");
    auto rb = env->recorder();
    makeRef<Plain>(rb, Request::Bearer)->send("/b", "");
    ASSERT_TRUE(env->pump([&] { return rb->done(); }));
    EXPECT_EQ(rb->error.type, 4);
    EXPECT_EQ(rb->error.code, 401);
    EXPECT_EQ(server->count(), 1u);
}

TEST_F(Fixture, ResponseBodyLoggedMasked)
{
    auto& log = TestUtil::LogCapture::get();
    log.clear();
    serve([](const Seen&) { return Reply{200, "OK", R"({"retcode":0,"access_token":"sekrit-1"})"}; });
    auto rec = env->recorder();
    makeRef<Plain>(rec)->send("/x", "");
    ASSERT_TRUE(env->pump([&] { return rec->done(); }));
    EXPECT_TRUE(log.has(Log::IO1, R"("access_token":"***")"));
    EXPECT_EQ(log.count(Log::IO1, "sekrit-1"), 0u);
}

TEST_F(Fixture, AfterStopBearerRequestsAreDropped)
{
    serve([](const Seen&) { return Reply{}; });
    Request::postRestartWaiting();
    TKE::Application::setRunningForTests(false);
    auto rec = env->recorder();
    makeRef<Plain>(rec, Request::Bearer)->send("/a", "");
    env->onLoop([] {});
    env->onLoop([] {});
    TKE::Application::setRunningForTests(true);
    Request::postRestartWaiting();
    env->onLoop([] {});
    env->queue->runAll();
    EXPECT_FALSE(rec->done());
    EXPECT_EQ(server->count(), 0u);
}

namespace {

class Tracked : public Recorder {
public:
    Tracked(TKE::UIQueue::Ptr q, std::atomic<int>& completedAtEnd) : Recorder(std::move(q)), m_end(completedAtEnd) {}
    ~Tracked() override { m_end = completed; }

private:
    std::atomic<int>& m_end;
};

} // namespace

TEST_F(Fixture, DelegateEndsOnItsQueueAfterTheOutcome)
{
    serve([](const Seen&) { return Reply{}; });
    std::atomic<int> completedAtEnd{-1};
    {
        auto r = makeRef<Plain>(makeRef<Tracked>(TKE::UIQueue::Ptr(env->queue.get()), completedAtEnd));
        r->send("/x", "");
    }
    // The request is gone once its outcome was posted; the delegate ends on the UI queue, after it.
    ASSERT_TRUE(env->pump([&] { return completedAtEnd.load() != -1; }));
    EXPECT_EQ(completedAtEnd.load(), 1);
}
