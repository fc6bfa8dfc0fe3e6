/*
 * Runs the Qt HTTP transport against the dev service over TLS. Two tests go through the shared
 * client with a ServerRequest and vary which authorities it knows; the other two drive transports
 * of their own, so that requests are sent while the system's authorities are still unread.
 * Outcomes are read from the completion of a request and from the service's own log, which tells a
 * request that never left from one that was just not answered.
 */
#include "RestSupport/DevServiceRest.h"
#include "TallikRest/QtHttpTransport.h"
#include "TallikRest/ServerRequest.h"

#include <algorithm>

using namespace TallikRest;

namespace {

class QtTransportTest : public RestSupport::DevServiceRest {
protected:
    // Returns at once with the pending completion; a test must wait until it is done before
    // reading its value or error.
    Completion<Json>::Ptr getTime()
    {
        auto r = std::make_shared<ServerRequest>(*ctx, nullptr, base, "/time");
        return r->execute(r->url(), {}, Performs::get(*ctx));
    }
    // A transport of its own that trusts the service's authority (its system store still unread).
    std::unique_ptr<QtHttpTransport> transport() const
    {
        return std::make_unique<QtHttpTransport>(QString::fromStdString(server->certs().caCertPath()),
                                                 [](const QHostAddress&) { return true; });
    }
    // Asks for the same path as getTime(), so timeRequestsSeen() counts both kinds.
    HttpRequest timeRequest() const
    {
        HttpRequest r;
        r.method = "GET";
        r.url = base + "/time";
        return r;
    }
    size_t timeRequestsSeen() const
    {
        const auto log = module->requestLog();
        // Matches by substring, so a log line for another path that contains "/time" would count
        // as well.
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.find("/time") != std::string::npos;
        }));
    }
};

} // namespace

TEST_F(QtTransportTest, AnswersOverVerifiedTlsWithTheExtraAuthority)
{
    auto c = getTime();
    ASSERT_TRUE(waitFor([&] { return c->done(); }));
    ASSERT_NE(c->value(), nullptr);
    EXPECT_EQ(JsonRead::integer(*c->value(), "retcode", -1), 0);
    EXPECT_TRUE(c->value()->contains("_t"));
}

TEST_F(QtTransportTest, UnknownAuthorityIsRefused)
{
    // Both calls must come before getTime(), since the request has to run without the service's
    // authority.
    ctx->single<HttpClient>().setTransport(nullptr);
    ctx->single<HttpClient>().setExtraCaFile({});
    auto c = getTime();
    ASSERT_TRUE(waitFor([&] { return c->done(); }));
    EXPECT_EQ(c->value(), nullptr);
    try {
        // The failure is held as an exception pointer, so rethrowing it is the way to check its
        // type; a type other than HttpConnectionError ends in the catch-all and fails the test.
        std::rethrow_exception(c->error());
    } catch (const HttpConnectionError& e) {
        EXPECT_NE(std::string(e.what()), "");
    } catch (...) {
        ADD_FAILURE() << "expected the client's connection failure";
    }
}

// Requests sent while the system's authorities are still being read start once they are, in
// order; one dropped meanwhile never goes out.
TEST_F(QtTransportTest, RequestsSentBeforeTheAuthoritiesAreReadAnswerOnceTheyAre)
{
    auto t = transport();
    std::vector<std::shared_ptr<HttpExchange>> sent;
    for (int i = 0; i < 4; ++i) sent.push_back(t->send(timeRequest()));
    // Aborted before the first wait, while the request is still queued behind the reading of the
    // authorities.
    sent[1]->abort();
    // Request 1 is left out: an aborted exchange does not complete, so waiting for it would run
    // into the timeout.
    ASSERT_TRUE(waitFor([&] { return sent[0]->result()->done() && sent[2]->result()->done() && sent[3]->result()->done(); }));
    for (int i : {0, 2, 3}) {
        ASSERT_NE(sent[i]->result()->value(), nullptr) << "request " << i << " failed";
        EXPECT_EQ(sent[i]->result()->value()->status, 200) << "request " << i;
    }
    EXPECT_FALSE(sent[1]->result()->done());
    // Four were sent and one aborted, which leaves three in the service's log.
    EXPECT_EQ(timeRequestsSeen(), 3u) << "the dropped request went out";
    // Once read, a request starts at once.
    auto later = t->send(timeRequest());
    ASSERT_TRUE(waitFor([&] { return later->result()->done(); }));
    ASSERT_NE(later->result()->value(), nullptr);
    EXPECT_EQ(later->result()->value()->status, 200);
}

// A transport dropped while its authorities are read waits for the reader and starts nothing.
TEST_F(QtTransportTest, TransportDroppedWhileReadingStartsNothing)
{
    auto dropped = transport();
    auto exchange = dropped->send(timeRequest());
    // The exchange outlives its transport here, so its result can still be checked at the end.
    dropped.reset();
    // The second transport gives the test an answer to wait for; without it there would be no
    // event to mark when the dropped request had its chance to go out.
    auto t = transport();
    auto answered = t->send(timeRequest());
    ASSERT_TRUE(waitFor([&] { return answered->result()->done(); }));
    ASSERT_NE(answered->result()->value(), nullptr);
    EXPECT_FALSE(exchange->result()->done());
    EXPECT_EQ(timeRequestsSeen(), 1u);
}
