/*
 * Drives the client's TLS transport over real loopback sockets and checks what the protocol object
 * on top of the stack gets to see. A test builds the stack from the top down: a RecordingProtocol,
 * the TLS transport around it, sometimes a proxy transport around that, and a ClientConnection at
 * the network end. connect() only starts the work; it moves on while finished() pumps the
 * fixture's event loop, on which the in-process proxy runs too. The protocol writes what happens
 * into the shared log rec, and the assertions read it after the disconnect.
 */
#include "SSL/WinSSLTransport.h"

#include "ASIO/ClientConnection.h"
#include "ASIO/EventLoop.h"
#include "ASIO/HTTPProxyTransport.h"
#include "TestSupport/Tinyproxy.h"
#include "SSL/ChainTestSupport.h"
#include "SSL/SSLEngine.h"
#include "SSL/TestCerts.h"
#include "TestSupport/LogCapture.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

using TestUtil::ChildProcess;
using TestUtil::RecordingProtocol;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// openssl s_server on an ephemeral loopback port, answering a web request with a status page.
class TLSPeer {
public:
    // Blocks until s_server prints its ACCEPT line, since only then is the port chosen by the
    // system known and open for connections.
    explicit TLSPeer(const std::string& leaf, bool web = true)
    {
        const auto& c = TestCerts::get();
        // The chain file has to go with the leaf: rogueleaf is served with rogue.pem, the others
        // with the CA certificate.
        std::string issuer = leaf == "rogueleaf" ? c.dir + "/rogue.pem" : c.caCert;
        std::vector<std::string> args = {"openssl", "s_server",   "-accept", "127.0.0.1:0",
                                         "-cert",   c.cert(leaf), "-key",    c.key(leaf)};
        // With -www the server answers a GET and ends the session; without it, it prints the
        // received bytes to its output, where a test can look for them.
        if (web)
            args.push_back("-www");
        else
            args.push_back("-tls1_2"); // no session tickets after the handshake that would stay unread
        // A self-signed certificate has no separate issuer to send along.
        if (leaf != "selfsigned") {
            args.push_back("-cert_chain");
            args.push_back(issuer);
        }
        m_proc = std::make_unique<ChildProcess>(args);
        std::string line = m_proc->waitForLine([](const std::string& l) { return l.rfind("ACCEPT ", 0) == 0; });
        size_t colon = line.rfind(':');
        if (colon != std::string::npos) port = uint16_t(std::stoi(line.substr(colon + 1)));
    }
    uint16_t port = 0;
    ChildProcess& process() { return *m_proc; }

private:
    std::unique_ptr<ChildProcess> m_proc;
};

class TLSPeersTest : public ::testing::Test {
protected:
    void SetUp() override { TestCerts::requireTrustedCA(); }
    void TearDown() override
    {
        // conn is still null when an assertion ended the test early. After close() the loop runs
        // on for 200 ms, as the condition is never true, so that pending handlers finish while the
        // connection still exists.
        if (conn) conn->close();
        TestUtil::pumpUntil(
            ctx(), [] { return false; }, std::chrono::milliseconds(200));
        conn.reset();
    }

    boost::asio::io_context& ctx() { return loop.ioContext(); }

    // The caller passes the returned object on to a transport and does not delete it. The log is
    // shared with the fixture, so it can be read whatever becomes of the protocol.
    RecordingProtocol* webClient()
    {
        auto* upper = new RecordingProtocol(rec);
        upper->onConnect = [](ASIO::IOStream* s) {
            static const char kGet[] = "GET / HTTP/1.0\r\n\r\n";
            // The size leaves out the terminating NUL, which is not part of the request.
            s->send(kGet, sizeof kGet - 1, 0);
        };
        return upper;
    }

    // Waits until the exchange ended: the peer's page arrived and the stream closed, or an error.
    bool finished()
    {
        // Accepted and refused connections both end in a disconnect, so this one condition serves
        // every test.
        return TestUtil::pumpUntil(
            ctx(), [this] { return rec->disconnected > 0; }, std::chrono::seconds(15));
    }
    std::string errorsText() const
    {
        std::string s;
        for (const auto& e : rec->errors) s += e.second + "\n";
        return s;
    }

    // Declared first and so destroyed last, after the connection and the log.
    ASIO::EventLoop loop{false};
    std::shared_ptr<RecordingProtocol::Log> rec = std::make_shared<RecordingProtocol::Log>();
    std::shared_ptr<ASIO::ClientConnection> conn;
};

struct PeerCase {
    const char* leaf;
    const char* name;
    bool accepted;
};

class PeerJudgement : public TLSPeersTest, public ::testing::WithParamInterface<PeerCase> {};

TEST_P(PeerJudgement, RealServerCertificateIsJudgedBeforeTheProtocolAboveConnects)
{
    const PeerCase& c = GetParam();
    TestSupport::LogCapture log;
    TLSPeer peer(c.leaf);
    ASSERT_NE(peer.port, 0) << "s_server did not start";
    auto* tls = new WinSSLTransport(SSLEngine::instance(), loop, webClient(), c.name);
    conn = std::make_shared<ASIO::ClientConnection>(loop, tls, "ClientConnection");
    conn->connect("127.0.0.1", peer.port, 5);
    ASSERT_TRUE(finished()) << errorsText();
    if (c.accepted) {
        EXPECT_EQ(rec->connected, 1) << errorsText();
        EXPECT_TRUE(contains(rec->received, "HTTP/1.0 200 ok")) << rec->received;
        // The server ends its TLS session after the page.
        for (const auto& e : rec->errors) EXPECT_TRUE(contains(e.second, "context expired")) << e.second;
        // An orderly end of the session is no fault.
        for (uint32_t level : {Log::PNC, Log::FLT})
            for (const std::string& t : log.texts(level)) EXPECT_FALSE(contains(t, "context expired")) << t;
        // The end of the session still has to leave a trace in the log, just not at the two levels
        // checked above.
        EXPECT_GE(log.countContaining("StreamEndException in "), 1u);
        return;
    }
    // The certificate arrives in data read from the peer, so its refusal is reported as a READ
    // error, and the protocol above sees neither a connect nor a byte of the page.
    EXPECT_EQ(rec->connected, 0);
    ASSERT_FALSE(rec->errors.empty());
    EXPECT_EQ(rec->errors[0].first, ASIO::IOStream::READ);
    EXPECT_TRUE(contains(rec->errors[0].second, std::string("certificate verification failed for [") + c.name + "]."))
        << errorsText();
    EXPECT_EQ(rec->received, "");
}

// The good leaf must pass under both a host name and an address. The four refused leaves share one
// expected message, "certificate verification failed for [localhost].".
INSTANTIATE_TEST_SUITE_P(Leaves, PeerJudgement,
                         ::testing::Values(PeerCase{"good", "localhost", true}, PeerCase{"good", "127.0.0.1", true},
                                           PeerCase{"iponly", "127.0.0.1", true},
                                           PeerCase{"wrongname", "localhost", false},
                                           PeerCase{"expired", "localhost", false},
                                           PeerCase{"selfsigned", "localhost", false},
                                           PeerCase{"rogueleaf", "localhost", false}));

// The TCP connection goes to the proxy, while targetHost and targetPort say where the tunnel
// leads. The certificate is still checked against "localhost", the name given to the TLS
// transport, and not against the tunnel's target.
TEST_F(TLSPeersTest, TunnelThroughARealProxyCarriesTheTLSSession)
{
    TLSPeer peer("good");
    ASSERT_NE(peer.port, 0);
    uint16_t proxyPort = 0;
    auto proxy = TestUtil::startTinyproxy(TestCerts::get().dir, peer.port, proxyPort);
    ASSERT_TRUE(proxy) << "tinyproxy did not start";

    auto* tls = new WinSSLTransport(SSLEngine::instance(), loop, webClient(), "localhost");
    auto* tunnel = new ASIO::HTTPProxyTransport(loop, tls);
    tunnel->targetHost = "127.0.0.1";
    tunnel->targetPort = peer.port;
    conn = std::make_shared<ASIO::ClientConnection>(loop, tunnel, "ClientConnection");
    conn->connect("127.0.0.1", proxyPort, 5);
    ASSERT_TRUE(finished()) << errorsText() << proxy->output();
    EXPECT_EQ(rec->connected, 1) << errorsText();
    EXPECT_TRUE(contains(rec->received, "HTTP/1.0 200 ok")) << rec->received << errorsText();
}

TEST_F(TLSPeersTest, CloseRightAfterSendingStillDeliversEverythingQueued)
{
    TLSPeer peer("good", false); // prints what it receives
    ASSERT_NE(peer.port, 0);
    auto* upper = new RecordingProtocol(rec);
    upper->onConnect = [](ASIO::IOStream* s) {
        // With the end marker this makes 300013 bytes. A TLS record carries at most 16384, so at
        // least 19 records are needed and much is still queued when close() is called.
        std::string bulk(300000, 'a');
        // The newlines put the marker on a line of its own, which the exact comparison below
        // relies on.
        bulk += "\nEND-OF-DATA\n";
        s->send(bulk.data(), uint32_t(bulk.size()), 0);
        s->close();
    };
    auto* tls = new WinSSLTransport(SSLEngine::instance(), loop, upper, "localhost");
    conn = std::make_shared<ASIO::ClientConnection>(loop, tls, "ClientConnection");
    conn->connect("127.0.0.1", peer.port, 5);
    ASSERT_TRUE(finished()) << errorsText();
    EXPECT_EQ(rec->connected, 1) << errorsText() << peer.process().output();
    // The child's output arrives on its own time. Once the last line is there, everything sent
    // before it is there too, and the whole output can be searched.
    std::string end = peer.process().waitForLine([](const std::string& l) { return l == "END-OF-DATA"; });
    EXPECT_EQ(end, "END-OF-DATA") << peer.process().output().size()
                                  << " bytes: " << peer.process().output().substr(0, 300) << errorsText();
    EXPECT_NE(peer.process().output().find(std::string(300000, 'a')), std::string::npos);
}

// A stand-in proxy on the test's loop: reads one request head, answers with a fixed reply.
class StandInProxy {
public:
    // Port 0 lets the system choose. The acceptor listens as soon as it is constructed, so port()
    // is valid at once, but the handlers run only while the test pumps ctx.
    StandInProxy(boost::asio::io_context& ctx, std::string reply)
        : m_acceptor(ctx, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)),
          m_socket(ctx),
          m_reply(std::move(reply))
    {
        m_acceptor.async_accept(m_socket, [this](const boost::system::error_code& ec) {
            if (ec) return;
            boost::asio::async_read_until(m_socket, m_in, "\r\n\r\n",
                                          [this](const boost::system::error_code& e, size_t n) {
                                              if (e) return;
                                              // n counts up to and including the blank line; the
                                              // buffer may already hold bytes beyond it, which are
                                              // left out.
                                              request.assign(boost::asio::buffers_begin(m_in.data()),
                                                             boost::asio::buffers_begin(m_in.data()) + n);
                                              // The write refers to m_reply without copying it, so
                                              // the reply is a member and not a local of the
                                              // handler.
                                              boost::asio::async_write(m_socket, boost::asio::buffer(m_reply),
                                                                       [](const boost::system::error_code&, size_t) {});
                                          });
        });
    }
    uint16_t port() const { return m_acceptor.local_endpoint().port(); }
    std::string request;

private:
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::ip::tcp::socket m_socket;
    boost::asio::streambuf m_in;
    std::string m_reply;
};

// The proxy's refusal must travel up through the TLS layer to the protocol, with the status and
// reason taken from the reply's first line.
TEST_F(TLSPeersTest, ProxyAskingForAuthenticationFailsWithItsStatusAndReason)
{
    StandInProxy proxy(ctx(), "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n"
                              "Content-Length: 0\r\n\r\n");
    auto* tls = new WinSSLTransport(SSLEngine::instance(), loop, new RecordingProtocol(rec), "chat.example");
    auto* tunnel = new ASIO::HTTPProxyTransport(loop, tls);
    tunnel->targetHost = "chat.example";
    tunnel->targetPort = 443;
    conn = std::make_shared<ASIO::ClientConnection>(loop, tunnel, "ClientConnection");
    conn->connect("127.0.0.1", proxy.port(), 5);
    ASSERT_TRUE(finished()) << errorsText();
    // The whole request head is compared, so an added header would fail here.
    EXPECT_EQ(proxy.request, "CONNECT chat.example:443 HTTP/1.1\r\nHost: chat.example:443\r\n\r\n");
    EXPECT_EQ(rec->connected, 0);
    ASSERT_FALSE(rec->errors.empty());
    EXPECT_EQ(rec->errors[0].first, ASIO::IOStream::READ);
    EXPECT_EQ(
        rec->errors[0].second,
        "HTTP Proxy decline connection to [chat.example:443] with status 407, reason: Proxy Authentication Required");
}

} // namespace
