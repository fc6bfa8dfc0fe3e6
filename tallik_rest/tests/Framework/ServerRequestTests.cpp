#include "RestSupport/RestFixture.h"
#include "TallikRest/RestApi.h"
#include "TallikRest/ServerRequest.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

using namespace TallikRest;
using RestSupport::RestFixture;

namespace {

// One request class as the API families write them: token, JSON body, persona header.
class EchoRequest : public ServerRequest {
public:
    using ServerRequest::ServerRequest;
    Completion<Json>::Ptr run(TKD::UiContext& ctx, const AccessToken& token, int timeoutMs = kTimeoutMs)
    {
        ServerRequestParams p;
        p._setAccessToken(token);
        p.setHeader("Content-Type", "application/json");
        p.body["name"] = "Ann";
        return execute(url(), std::move(p), Performs::postJson(ctx), timeoutMs);
    }
};

struct Outcome {
    std::optional<Json> value;
    std::exception_ptr error;
    int calls = 0;
    template <class E>
    std::optional<E> as() const
    {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {}
        return std::nullopt;
    }
};

void watch(const Completion<Json>::Ptr& c, Outcome& o)
{
    c->then([&o](const Json* v, std::exception_ptr e) {
        ++o.calls;
        if (v) o.value = *v;
        o.error = e;
    });
}

class ServerRequestTest : public RestFixture {
protected:
    std::shared_ptr<EchoRequest> request(const QString& base = "https://api.test/v4")
    {
        return std::make_shared<EchoRequest>(ctx(), std::make_shared<Interruptable>(), base, "/users/me");
    }
    int refreshAsks = 0;
    void installHandler()
    {
        RestApi::get(ctx()).handler.refreshRequestHandler = [this] { ++refreshAsks; };
    }
};

} // namespace

TEST_F(ServerRequestTest, ReturnCodeDecidesWhateverTheStatus)
{
    struct Case {
        int status;
        std::string body;
        bool ok;
        int64_t retcode;
    } cases[] = {
        {200, R"({"retcode":0,"id":7})", true, 0}, {500, R"({"id":7})", true, 0},
        {200, R"({"retcode":null})", true, 0},     {200, R"({"retcode":12,"error_description":"too old"})", false, 12},
        {404, R"({"retcode":1})", false, 1},
    };
    for (const Case& c : cases) {
        Outcome o;
        watch(request()->run(ctx(), {"t"}), o);
        http().sent.back()->answer(c.status, c.body);
        ASSERT_EQ(o.calls, 1) << c.body;
        EXPECT_EQ(o.value.has_value(), c.ok) << c.body;
        if (!c.ok) {
            auto e = o.as<ServerApiServerException>();
            ASSERT_TRUE(e.has_value()) << c.body;
            EXPECT_EQ(e->retcode(), c.retcode);
        }
    }
    EXPECT_EQ(http().sent.size(), 5u); // nothing repeated, 12 included
}

TEST_F(ServerRequestTest, ServerExceptionTextAndTypedFields)
{
    Outcome o;
    watch(request()->run(ctx(), {"t"}), o);
    http().sent.back()->answer(200, R"({"retcode":6,"error_description":"bad phone","errors":null,"rand":3})");
    auto e = o.as<ServerApiServerException>();
    ASSERT_TRUE(e.has_value());
    EXPECT_STREQ(e->what(), "ServerApiServerException [6, bad phone]");
    EXPECT_EQ(e->errors(), "");

    Outcome mistyped;
    watch(request()->run(ctx(), {"t"}), mistyped);
    http().sent.back()->answer(200, R"({"retcode":6,"error_description":"x","rand":"no"})");
    auto m = mistyped.as<ServerApiServerException>();
    ASSERT_TRUE(m.has_value());
    EXPECT_FALSE(m->errorDescription().has_value());
}

TEST_F(ServerRequestTest, AnswersThatAreNoObjectFailToParse)
{
    for (const char* body : {"[1,2]", "plain text", R"({"retcode":"0"})", R"({"retcode":1.5})", ""}) {
        Outcome o;
        watch(request()->run(ctx(), {"t"}), o);
        http().sent.back()->answer(200, body);
        EXPECT_TRUE(o.as<ServerApiParseResponseException>().has_value()) << body;
    }
}

TEST_F(ServerRequestTest, SendsBearerJsonAndHeaders)
{
    Outcome o;
    watch(request()->run(ctx(), {"tok1"}), o);
    auto& s = *http().sent.back();
    EXPECT_EQ(s.request.method, "POST");
    EXPECT_EQ(s.request.url, "https://api.test/v4/users/me");
    EXPECT_EQ(s.header("Authorization"), "Bearer tok1");
    EXPECT_EQ(s.header("Content-Type"), "application/json");
    EXPECT_EQ(s.request.body, R"({"name":"Ann"})");
}

TEST_F(ServerRequestTest, EmptyBaseFailsBeforeSending)
{
    Outcome o;
    watch(request("")->run(ctx(), {"t"}), o);
    EXPECT_TRUE(o.as<ServerApiIllegalArgumentException>().has_value());
    EXPECT_TRUE(http().sent.empty());
}

TEST_F(ServerRequestTest, InvalidGrantWithoutTokenWaitsForRefreshAndResends)
{
    installHandler();
    ctx().single<AccessTokenSource>().read = [] { return QString("fresh"); };
    Outcome o;
    watch(request()->run(ctx(), {""}), o);
    EXPECT_TRUE(http().sent[0]->header("Authorization").isEmpty());
    http().sent[0]->answer(401, R"({"error":"invalid_grant","error_description":"expired"})");
    EXPECT_EQ(refreshAsks, 1);
    EXPECT_EQ(http().sent.size(), 1u);
    RestApi::get(ctx()).handler.notifyAccessTokenRestored(ctx());
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(http().sent[1]->header("Authorization"), "Bearer fresh");
    http().sent[1]->answer(200, R"({"retcode":0})");
    EXPECT_TRUE(o.value.has_value());
    EXPECT_NE(allLogs().find("due to invalid token: expired"), std::string::npos);
}

TEST_F(ServerRequestTest, TwoInvalidTokensAskOnceAndBothResumeWithOneToken)
{
    installHandler();
    Outcome a, b;
    watch(request()->run(ctx(), {"old"}), a);
    watch(request()->run(ctx(), {"old"}), b);
    http().sent[0]->answer(401, R"({"error":"invalid_token"})");
    http().sent[1]->answer(401, R"({"error":"invalid_token"})");
    EXPECT_EQ(refreshAsks, 1);
    ServerRequest::onAccessTokenUpdated(ctx(), {"new"});
    ASSERT_EQ(http().sent.size(), 4u);
    EXPECT_EQ(http().sent[2]->header("Authorization"), "Bearer new");
    EXPECT_EQ(http().sent[3]->header("Authorization"), "Bearer new");
}

// The refusal of the old token arrives once a renewal has stored a new one (the request was on its
// way meanwhile): the request runs again with the stored token and asks for no renewal.
TEST_F(ServerRequestTest, InvalidTokenForAnAlreadyRenewedTokenResendsWithTheStoredOneWithoutARefresh)
{
    installHandler();
    ctx().single<AccessTokenSource>().read = [] { return QString("new"); };
    Outcome o;
    watch(request()->run(ctx(), {"old"}), o);
    http().sent[0]->answer(401, R"({"error":"invalid_token"})");
    EXPECT_EQ(refreshAsks, 0);
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(http().sent[1]->header("Authorization"), "Bearer new");
    http().sent[1]->answer(200, R"({"retcode":0})");
    EXPECT_TRUE(o.value.has_value());
    EXPECT_FALSE(ServerRequest::refreshPending(ctx()));
}

// The refresh waiter: one ask of the main window's handler however often it is asked for, none
// while a refresh started elsewhere is under way; the waiter carries the token to its waiters.
TEST_F(ServerRequestTest, RequestAccessTokenRefreshAsksOnceAndJoinsTheRefreshUnderWay)
{
    installHandler();
    const Completion<AccessToken>::Ptr first = ServerRequest::_requestAccessTokenRefresh(ctx());
    const Completion<AccessToken>::Ptr second = ServerRequest::_requestAccessTokenRefresh(ctx());
    EXPECT_EQ(first, second);
    EXPECT_EQ(refreshAsks, 1);
    EXPECT_FALSE(ServerRequest::onAccessTokenRefreshStarted(ctx()));
    std::optional<QString> got;
    first->then([&got](const AccessToken* t, std::exception_ptr) {
        if (t) got = t->token;
    });
    ServerRequest::onAccessTokenUpdated(ctx(), {"new"});
    EXPECT_EQ(got, QString("new"));
    EXPECT_FALSE(ServerRequest::refreshPending(ctx()));

    EXPECT_TRUE(ServerRequest::onAccessTokenRefreshStarted(ctx()));
    (void)ServerRequest::_requestAccessTokenRefresh(ctx());
    EXPECT_EQ(refreshAsks, 1);
}

// A handler that has the new token at once still reaches the waiter it was asked for.
TEST_F(ServerRequestTest, RequestAccessTokenRefreshWaiterIsInPlaceBeforeTheHandlerAnswers)
{
    RestApi::get(ctx()).handler.refreshRequestHandler = [this] {
        ++refreshAsks;
        ServerRequest::onAccessTokenUpdated(ctx(), {"now"});
    };
    std::optional<QString> got;
    ServerRequest::_requestAccessTokenRefresh(ctx())->then([&got](const AccessToken* t, std::exception_ptr) {
        if (t) got = t->token;
    });
    EXPECT_EQ(refreshAsks, 1);
    EXPECT_EQ(got, QString("now"));
    EXPECT_FALSE(ServerRequest::refreshPending(ctx()));
}

TEST_F(ServerRequestTest, RequestDuringRefreshWaitsUntilTokenUpdated)
{
    EXPECT_TRUE(ServerRequest::onAccessTokenRefreshStarted(ctx()));
    EXPECT_FALSE(ServerRequest::onAccessTokenRefreshStarted(ctx()));
    Outcome o;
    watch(request()->run(ctx(), {"old"}), o);
    EXPECT_TRUE(http().sent.empty());
    ServerRequest::onAccessTokenUpdated(ctx(), {"new"});
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(http().sent[0]->header("Authorization"), "Bearer new");
}

TEST_F(ServerRequestTest, SecondInvalidTokenReachesTheCaller)
{
    installHandler();
    Outcome o;
    watch(request()->run(ctx(), {"old"}), o);
    http().sent[0]->answer(401, R"({"error":"invalid_token"})");
    ServerRequest::onAccessTokenUpdated(ctx(), {"new"});
    http().sent[1]->answer(401, R"({"error":"invalid_token"})");
    EXPECT_EQ(o.calls, 1);
    EXPECT_TRUE(o.as<ServerApiInvalidTokenException>().has_value());
    EXPECT_EQ(refreshAsks, 1);
    EXPECT_FALSE(ServerRequest::refreshPending(ctx()));
}

TEST_F(ServerRequestTest, InvalidTokenWithoutHandlerFailsAtOnce)
{
    Outcome o;
    watch(request()->run(ctx(), {"old"}), o);
    http().sent[0]->answer(401, R"({"error":"invalid_token"})");
    EXPECT_TRUE(o.as<ServerApiInvalidTokenException>().has_value());
    EXPECT_FALSE(ServerRequest::refreshPending(ctx()));
}

TEST_F(ServerRequestTest, RevokedTokenFailsEveryWaiter)
{
    installHandler();
    Outcome waitingAtStart, waitingAfterRefusal;
    watch(request()->run(ctx(), {"old"}), waitingAfterRefusal);
    http().sent[0]->answer(401, R"({"error":"invalid_token"})");
    watch(request()->run(ctx(), {"old"}), waitingAtStart);
    ServerRequest::onAccessTokenRevoked(ctx());
    EXPECT_TRUE(waitingAtStart.as<ServerApiInvalidTokenException>().has_value());
    EXPECT_TRUE(waitingAfterRefusal.as<ServerApiInvalidTokenException>().has_value());
    EXPECT_EQ(http().sent.size(), 1u);
}

TEST_F(ServerRequestTest, TimeLimitIsTheRequestsOwn)
{
    Outcome upload, plain;
    watch(request()->run(ctx(), {"t"}, 180000), upload);
    watch(request()->run(ctx(), {"t"}), plain);
    clock().advance(100000);
    EXPECT_TRUE(plain.as<ServerApiNetworkException>().has_value());
    EXPECT_STREQ(plain.as<ServerApiNetworkException>()->what(), "ServerApiNetworkException: Time out");
    EXPECT_TRUE(http().sent[1]->aborted);
    EXPECT_EQ(upload.calls, 0);
    http().sent[0]->answer(200, R"({"retcode":0})");
    EXPECT_TRUE(upload.value.has_value());

    Outcome late;
    watch(request()->run(ctx(), {"t"}, 180000), late);
    clock().advance(180001);
    EXPECT_TRUE(late.as<ServerApiNetworkException>().has_value());
    http().sent.back()->answer(200, R"({"retcode":0})");
    EXPECT_EQ(late.calls, 1);
}

TEST_F(ServerRequestTest, RefusedConnectionPassesOnTheClientsOwnError)
{
    const size_t timers = clock().active();
    Outcome o;
    watch(request()->run(ctx(), {"t"}), o);
    EXPECT_EQ(clock().active(), timers + 1);
    http().sent[0]->refuse("Connection refused");
    auto e = o.as<HttpConnectionError>();
    ASSERT_TRUE(e.has_value());
    EXPECT_STREQ(e->what(), "Connection refused");
    EXPECT_FALSE(o.as<ServerApiException>().has_value()) << "passed on as the HTTP client raised it";
    EXPECT_NE(allLogs().find("Failed to execute request [1]: Connection refused"), std::string::npos) << allLogs();
    EXPECT_EQ(clock().active(), timers);
}

TEST_F(ServerRequestTest, InterruptionWinsOverTheTimeOut)
{
    auto r = request();
    Outcome o;
    watch(r->run(ctx(), {"t"}, 1000), o);
    r->interruptable().interrupt();
    clock().advance(1001);
    EXPECT_TRUE(o.as<InterruptedException>().has_value());
    EXPECT_FALSE(o.as<ServerApiNetworkException>().has_value());
    EXPECT_NE(allLogs().find("Request interrupted ["), std::string::npos);
}

TEST(InterruptableTest, ExecChecksBeforeAndAfterTheTask)
{
    enum class Interrupt { No, Before, During };
    struct Case {
        Interrupt when;
        bool taskFails;
        const char* expected; // "value", "task error" or "interrupted"
        bool taskRuns;
    } cases[] = {
        {Interrupt::No, false, "value", true},
        {Interrupt::No, true, "task error", true},
        {Interrupt::Before, false, "interrupted", false},
        {Interrupt::During, false, "interrupted", true},
        {Interrupt::During, true, "interrupted", true},
    };
    for (const Case& c : cases) {
        Interruptable in;
        if (c.when == Interrupt::Before) in.interrupt();
        auto inner = Completion<int>::make();
        bool ran = false;
        auto out = in.exec([&](Interruptable&) {
            ran = true;
            return inner;
        });
        if (c.when == Interrupt::During) in.interrupt();
        if (c.taskFails)
            inner->fail(std::runtime_error("task error"));
        else
            inner->complete(7);
        ASSERT_TRUE(out->done());
        std::string got = out->value() ? "value" : "";
        try {
            if (out->error()) std::rethrow_exception(out->error());
        } catch (const InterruptedException&) {
            got = "interrupted";
        } catch (const std::exception& e) {
            got = e.what();
        }
        EXPECT_EQ(got, c.expected) << int(c.when) << c.taskFails;
        EXPECT_EQ(ran, c.taskRuns);
    }
}

TEST_F(ServerRequestTest, InterruptionWinsOverTheAnswer)
{
    auto r = request();
    Outcome o;
    watch(r->run(ctx(), {"t"}), o);
    r->interruptable().interrupt();
    http().sent[0]->answer(200, R"({"retcode":0})");
    EXPECT_TRUE(o.as<InterruptedException>().has_value());
    EXPECT_NE(allLogs().find("Request interrupted ["), std::string::npos);
}

TEST_F(ServerRequestTest, LogsInPiecesWithCredentialsMasked)
{
    // "url: " + url + ", " + "headers: {Authorization: Bearer***}" sized to 1,025 characters.
    const QString head = "url: https://api.test/x, headers: {Authorization: Bearer***}";
    const QString base = "https://api.test/" + QString(1025 - head.size() + 1, 'a');
    auto r = std::make_shared<EchoRequest>(ctx(), nullptr, base, "");
    ServerRequestParams p;
    p._setAccessToken({"secret-token"});
    Outcome o;
    watch(r->execute(r->url(), p, Performs::get(ctx())), o);
    std::vector<std::string> lines;
    for (const auto& l : logs("info"))
        if (l.rfind("Request [", 0) == 0) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    const auto piece = [](const std::string& l) { return l.substr(l.find("]: ") + 3); };
    EXPECT_EQ(piece(lines[0]).size(), 512u);
    EXPECT_EQ(piece(lines[1]).size(), 512u);
    EXPECT_EQ(piece(lines[2]).size(), 1u);
    http().sent[0]->answer(200, R"({"retcode":0,"access_token":"A1","nested":{"ws_token":"W1","refresh_token":"R1"}})",
                           {{"Set-Cookie", "sid=S1"}});
    const std::string all = allLogs();
    for (const char* secret : {"secret-token", "A1", "W1", "R1", "S1"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

TEST_F(ServerRequestTest, CallFlowPollsAreKeptOutOfTheLog)
{
    auto r = std::make_shared<EchoRequest>(ctx(), nullptr, "https://api.test", "/ivr/api/calls/9");
    Outcome o;
    watch(r->execute(r->url(), {}, Performs::get(ctx())), o);
    http().sent[0]->answer(200, R"({"retcode":0,"step":"x"})");
    EXPECT_EQ(r->mutedRequests().size(), 1u);
    EXPECT_EQ(allLogs().find("ivr/api/calls"), std::string::npos);
    EXPECT_EQ(allLogs().find("Response body"), std::string::npos);
}

TEST_F(ServerRequestTest, BodyDecodesAsUtf8UnlessCharsetNamed)
{
    struct Case {
        const char* contentType;
        std::string body;
        QString name;
    } cases[] = {
        {"application/json", "{\"n\":\"J\xC3\xBCrgen\"}", QString::fromUtf8("J\xC3\xBCrgen")},
        {"application/json; charset=ISO-8859-1", "{\"n\":\"J\xFCrgen\"}", QString::fromUtf8("J\xC3\xBCrgen")},
    };
    for (const Case& c : cases) {
        Outcome o;
        watch(request()->run(ctx(), {"t"}), o);
        http().sent.back()->answer(200, c.body, {{"Content-Type", c.contentType}});
        ASSERT_TRUE(o.value.has_value()) << c.contentType;
        EXPECT_EQ(QString::fromStdString((*o.value)["n"].get<std::string>()), c.name);
    }
    Outcome bad;
    watch(request()->run(ctx(), {"t"}), bad);
    http().sent.back()->answer(200, "{\"n\":\"J\xFCrgen\"}", {{"Content-Type", "application/json; charset=utf-8"}});
    EXPECT_TRUE(bad.as<ServerApiParseResponseException>().has_value());
}

TEST_F(ServerRequestTest, ParserFailuresBecomeParseExceptions)
{
    const Json answer = {{"id", "x"}};
    EXPECT_THROW(ServerRequest::parseResponse(ctx(), answer, [](const Json& j) { return JsonRead::integer(j, "id"); }),
                 ServerApiParseResponseException);
    EXPECT_EQ(ServerRequest::parseResponse(ctx(), Json{{"id", 5}},
                                           [](const Json& j) { return JsonRead::integer(j, "id"); }),
              5);
    EXPECT_NE(allLogs().find("Failed to parse response: "), std::string::npos);
}

TEST_F(ServerRequestTest, AnyParserFailureIsLoggedAsAParseException)
{
    struct Case {
        std::function<int(const Json&)> parser;
        const char* text;
    } cases[] = {
        {[](const Json&) -> int { throw ServerApiParseResponseException("bad id"); },
         "ServerApiParseResponseException: bad id"},
        {[](const Json&) -> int { throw std::runtime_error("no id"); }, "no id"},
        {[](const Json&) -> int { throw 7; }, "unknown error"},
    };
    for (const Case& c : cases) {
        std::optional<QString> errors;
        try {
            ServerRequest::parseResponse(ctx(), Json::object(), c.parser);
        } catch (const ServerApiParseResponseException& e) {
            errors = e.errors();
        } catch (...) {}
        ASSERT_TRUE(errors.has_value()) << c.text;
        EXPECT_NE(allLogs().find(std::string("Failed to parse response: ") + c.text), std::string::npos) << c.text;
    }
}

TEST_F(ServerRequestTest, EachFamilySharedIsTheHoldersMember)
{
    RestApi& api = RestApi::get(ctx());
    EXPECT_EQ(&Account::AccountApi::shared(ctx()), &api.account);
    EXPECT_EQ(&Captcha::CaptchaApi::shared(ctx()), &api.captcha);
    EXPECT_EQ(&Contacts::ContactsApi::shared(ctx()), &api.contacts);
    EXPECT_EQ(&Group::GroupApi::shared(ctx()), &api.group);
    EXPECT_EQ(&Storage::StorageApi::shared(ctx()), &api.storage);
    EXPECT_EQ(&Stripe::StripeApi::shared(ctx()), &api.stripe);
    EXPECT_EQ(&UserGeneratedContent::UserGeneratedContentApi::shared(ctx()), &api.ugc);
}
