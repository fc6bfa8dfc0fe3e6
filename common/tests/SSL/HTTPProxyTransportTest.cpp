/*
 * Drives the proxy transport through its CONNECT exchange over an in-memory connection. Each chain
 * has the MemStream at the bottom, the transport on it and a RecordingProtocol on top. A test
 * connects, injects the proxy's reply and pumps the io_context, since the outcome arrives through
 * handlers that run there. What reached the top is then read from the shared log, and what went to
 * the proxy from the stream's sent text.
 */
#include "ASIO/HTTPProxyTransport.h"

#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "SSL/ChainTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "Utils/StrBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using ASIO::HTTPProxyTransport;
using TestSupport::MemStream;
using TestUtil::RecordingProtocol;

namespace {

class HTTPProxyTransportTest : public ::testing::Test {
protected:
    // Runs while the fixture's members still exist, so handlers that are still queued find the
    // loop and the log alive. It does nothing for a test that built no stream.
    void TearDown() override { TestUtil::closeAndDrain(ctx(), mem); }

    boost::asio::io_context& ctx() { return loop.ioContext(); }

    // The stream takes over the whole chain, so the returned pointer is only good while mem lives
    // and must not be deleted. Host and port have to be set before mem->connect(), because that
    // call already writes the CONNECT line. A nonzero chunk splits the injected bytes into pieces
    // of that size.
    HTTPProxyTransport* build(const std::string& host, uint32_t port, uint32_t chunk = 0)
    {
        auto* t = new HTTPProxyTransport(loop, new RecordingProtocol(rec));
        t->targetHost = host;
        t->targetPort = port;
        mem = MemStream::create(ctx(), t);
        mem->chunkSize = chunk;
        return t;
    }

    // Waits for a verdict on the tunnel, either a connect or an error. A plain disconnect is no
    // verdict here, so tests that expect one pump for it themselves.
    bool settled()
    {
        return TestUtil::pumpUntil(ctx(), [this] { return rec->connected > 0 || !rec->errors.empty(); });
    }
    // Returns an empty string when there is no error, so it can be used in a failure message at
    // any time.
    std::string firstError() const { return rec->errors.empty() ? std::string() : rec->errors[0].second; }

    // Declared before the stream and therefore destroyed after it, since the stream works on this
    // loop's context.
    ASIO::EventLoop loop{false};
    // Shared with the protocol, which writes to it even from its destructor, so the log has to
    // outlive the chain.
    std::shared_ptr<RecordingProtocol::Log> rec = std::make_shared<RecordingProtocol::Log>();
    std::shared_ptr<MemStream> mem;
};

TEST_F(HTTPProxyTransportTest, TunnelOpensAndBytesAfterTheHeadReachTheLayerAbove)
{
    build("chat.example", 443);
    mem->connect();
    EXPECT_EQ(mem->sent, "CONNECT chat.example:443 HTTP/1.1\r\nHost: chat.example:443\r\n\r\n");
    // The bytes after the blank line come in the same injection as the head, so the transport may
    // read them along with it and must pass them on instead of dropping them.
    mem->inject(std::string("HTTP/1.1 200 Connection established\r\n\r\n") + "\x16\x03\x03server-hello");
    ASSERT_TRUE(settled()) << firstError();
    EXPECT_EQ(rec->connected, 1);
    EXPECT_EQ(rec->stream, mem.get()); // the layer above sits on the connection itself
    // Three escaped bytes and the 12 of "server-hello" make 15; the 4 of "more" bring it to 19
    // below.
    ASSERT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->received.size() == 15; }));
    EXPECT_EQ(rec->received, "\x16\x03\x03server-hello");
    // The connection now delivers straight to the layer above.
    mem->inject("more");
    ASSERT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->received.size() == 19; }));
    EXPECT_TRUE(rec->errors.empty());
}

struct ReplyCase {
    const char* name;
    std::string reply;
    uint32_t chunk;
    bool connects;
    // Compared as a prefix of the reported message, and only looked at when connects is false.
    const char* error;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ReplyTest : public HTTPProxyTransportTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyTest, ProxyReplyIsJudgedOnceTheHeadIsComplete)
{
    const ReplyCase& c = GetParam();
    build("10.1.2.3", 5061, c.chunk);
    mem->connect();
    mem->inject(c.reply);
    ASSERT_TRUE(settled()) << c.name;
    if (c.connects) {
        EXPECT_EQ(rec->connected, 1) << c.name;
        EXPECT_TRUE(rec->errors.empty()) << c.name << ": " << firstError();
        return;
    }
    EXPECT_EQ(rec->connected, 0) << c.name;
    // settled() was true without a connect, so there is at least one error to look at.
    EXPECT_EQ(rec->errors[0].first, ASIO::IOStream::READ);
    EXPECT_EQ(firstError().substr(0, std::string(c.error).size()), c.error) << c.name;
    // An error alone is not the end: the layer above must also be told of the disconnect, which
    // may arrive in a later handler.
    EXPECT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->disconnected == 1; }));
}

// Heads may end in CR LF or bare LF and may arrive in any split. The oversized replies never
// finish their head: 4096 bytes at once already hit the limit, while in full pieces of 1000 the
// first four make 4000 and the next one reaches it.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyTest,
    ::testing::Values(
        ReplyCase{"crlf", "HTTP/1.1 200 OK\r\nVia: p\r\n\r\n", 0, true, ""},
        ReplyCase{"in pieces", "HTTP/1.1 200 Connection established\r\nProxy-Agent: x\r\n\r\n", 5, true, ""},
        ReplyCase{"bare lf", "HTTP/1.0 200 OK\n\n", 0, true, ""},
        ReplyCase{"bare lf in pieces", "HTTP/1.0 200 OK\nA: b\n\n", 1, true, ""},
        ReplyCase{"407", "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\n\r\n", 0, false,
                  "HTTP Proxy decline connection to [10.1.2.3:5061] with status 407, reason: Proxy Authentication "
                  "Required"},
        ReplyCase{"403 no reason", "HTTP/1.1 403\r\n\r\n", 0, false,
                  "HTTP Proxy decline connection to [10.1.2.3:5061] with status 403, reason: "},
        ReplyCase{"one word", "garbage\r\n\r\n", 0, false, "Bad first line 'garbage' in HTTP response"},
        ReplyCase{"too large", std::string(4096, 'a'), 0, false, "HTTP Proxy response too large[4096]:\r\n"},
        ReplyCase{"too large in pieces", "HTTP/1.1 200 OK\r\n" + std::string(4200, 'h'), 1000, false,
                  "HTTP Proxy response too large[4096]:\r\n"}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores, so "too large in pieces"
        // becomes "too_large_in_pieces". The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(HTTPProxyTransportTest, HeadCutAfterCrLfCrWaitsForItsLastByte)
{
    // The first piece ends in CR LF CR: the LF of the next piece still belongs to the head.
    const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
    // The head has 19 bytes, so the first piece carries 18 and the second starts with the final
    // LF, followed by the payload.
    build("h.example", 443, static_cast<uint32_t>(head.size() - 1));
    mem->connect();
    mem->inject(head + "\x16hello");
    ASSERT_TRUE(settled()) << firstError();
    // An LF wrongly passed upwards would make 7 bytes. Waiting for at least 6 lets that case reach
    // the comparison below, which then shows the stray byte.
    ASSERT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->received.size() >= 6; }));
    EXPECT_EQ(rec->received, "\x16hello");
}

TEST_F(HTTPProxyTransportTest, TooLargeReplyInTheErrorHasProxyAuthorizationValuesMasked)
{
    build("h.example", 443);
    mem->connect();
    // The head stays unfinished, so the padding pushes it past the size limit and the reply is
    // quoted in the error.
    mem->inject("HTTP/1.1 200\r\nProxy-Authorization: Basic c2VjcmV0\r\n" + std::string(4096, 'x'));
    ASSERT_TRUE(settled());
    EXPECT_EQ(firstError().find("c2VjcmV0"), std::string::npos) << firstError();
    // The stars directly follow the colon and space, so the scheme word is masked along with the
    // credentials.
    EXPECT_NE(firstError().find("Proxy-Authorization: ********"), std::string::npos);
}

TEST_F(HTTPProxyTransportTest, LayerAboveCannotReadOrWriteWhileTheTunnelOpens)
{
    // With no reply injected the tunnel stays half open for the whole test, the state in which
    // both calls must throw.
    auto* t = build("h.example", 443);
    mem->connect();
    uint8_t buf[4];
    try {
        t->requestData(buf, 4);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "HTTPProxyTransport::requestData() - not allowed");
    }
    try {
        t->sendBuffer(new Utils::StrBuffer("x"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "HTTPProxyTransport::sendBuffer() - not allowed");
    }
}

TEST_F(HTTPProxyTransportTest, ConnectionClosedBeforeTheReplyTellsTheLayerAbove)
{
    build("h.example", 443);
    mem->connect();
    mem->close();
    EXPECT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->disconnected == 1; }));
    EXPECT_EQ(rec->connected, 0);
}

TEST_F(HTTPProxyTransportTest, ClosedBeforeTheCompletionRunsConnectsNothing)
{
    build("h.example", 443);
    mem->connect();
    mem->inject("HTTP/1.1 200 OK\r\n\r\n");
    // Deliver the reply, then close before the posted completion runs.
    ASSERT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return mem->reads == 1; }));
    mem->close();
    // The condition is never true, so this simply gives the queued handlers up to 50 ms to run.
    // Without it the check below would pass before the completion had its chance.
    TestUtil::pumpUntil(
        ctx(), [] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(rec->connected, 0);
}

struct TargetCase {
    std::string host;
    uint32_t port;
    const char* authority; // null: refused
};

class TargetTest : public HTTPProxyTransportTest, public ::testing::WithParamInterface<TargetCase> {};

// An accepted target is checked twice, as text from authority() and as the bytes really sent. A
// refused one must throw from both paths before anything is written, because a line break in the
// host would end the CONNECT line and turn the rest into a header of its own.
TEST_P(TargetTest, OnlyASafeTargetGoesOnTheConnectLine)
{
    const TargetCase& c = GetParam();
    if (c.authority) {
        EXPECT_EQ(HTTPProxyTransport::authority(c.host, c.port), c.authority);
        build(c.host, c.port);
        mem->connect();
        EXPECT_EQ(mem->sent, std::string("CONNECT ") + c.authority + " HTTP/1.1\r\nHost: " + c.authority + "\r\n\r\n");
        return;
    }
    EXPECT_THROW(HTTPProxyTransport::authority(c.host, c.port), Exception);
    build(c.host, c.port);
    EXPECT_THROW(mem->connect(), Exception); // a client connection reports it as a CONNECT error
    EXPECT_EQ(mem->sent, "");
}

// A bare IPv6 address gains brackets to keep its colons apart from the port, and one that has them
// is left as it is. Any other colon is refused, so "host:80" can't bring its own port. Ports run
// from 1 to 65535, with 0 and 65536 tested just outside.
INSTANTIATE_TEST_SUITE_P(
    Targets, TargetTest,
    ::testing::Values(TargetCase{"example.com", 443, "example.com:443"},
                      TargetCase{"127.0.0.1", 8443, "127.0.0.1:8443"}, TargetCase{"::1", 443, "[::1]:443"},
                      TargetCase{"[2001:db8::5]", 5061, "[2001:db8::5]:5061"},
                      TargetCase{"a.example", 65535, "a.example:65535"}, TargetCase{"", 443, nullptr},
                      TargetCase{"evil.example\r\nX-Injected: 1", 443, nullptr},
                      TargetCase{"evil.example\n", 443, nullptr}, TargetCase{"two words", 443, nullptr},
                      TargetCase{"tab\there", 443, nullptr}, TargetCase{"host:80", 443, nullptr},
                      TargetCase{"user@host", 443, nullptr}, TargetCase{"[not-an-ip]", 443, nullptr},
                      TargetCase{"a.example", 0, nullptr}, TargetCase{"a.example", 65536, nullptr}));

} // namespace
