// The DP connector against devservice's data-network server on loopback (tinyproxy for the
// proxied tries, devservice's media gateway for the gateway tries): which tries it makes under
// which settings, the StartTLS switch with the pinned certificate, the refusals, and the
// probation of the winner on a manual clock.
#include "DataNetHost.h"

#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "DevService/Media/TlsFront.h"

#include "ASIO/EventLoop.h"
#include "Protocols/IProtocol.h"
#include "SSE/DPConnector.h"
#include "SSE/DPTransportStat.h"
#include "SSL/SSLTransport.h"
#include "TestSupport/ChildProcess.h"
#include "TestSupport/ClosedPort.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/Pump.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/Tinyproxy.h"
#include "VoIPService.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using qv::DPConnector;
using TestSupport::pumpUntil;

// What the network's protocol is told; the stream it ends on deletes the protocol.
struct Heard {
    int connected = 0, disconnected = 0;
    bool tls = false;
    std::string error;
};

class NetworkProtocol : public Protocols::IProtocol {
public:
    explicit NetworkProtocol(std::shared_ptr<Heard> heard) : m_heard(std::move(heard)) {}
    void onConnected(ASIO::IOStream* stream) override
    {
        IProtocol::onConnected(stream);
        ++m_heard->connected;
        auto* tls = dynamic_cast<SSLTransport*>(stream);
        m_heard->tls = tls && tls->handshakeDone();
    }
    bool onDataReceived(ASIO::IOStream*, uint8_t*&, uint32_t&) override { return false; }
    void onIOError(ASIO::IOStream*, uint32_t, const ASIO::Error& error) override { m_heard->error = error.message; }
    void onDisconnected(ASIO::IOStream*) override { ++m_heard->disconnected; }

private:
    std::shared_ptr<Heard> m_heard;
};

// Probation timers that expire only when the test lets them.
struct ManualClock {
    explicit ManualClock(qv::DPTransportStat& stat)
    {
        stat.armApproval = [this](uint32_t ms, std::function<void()> expired) {
            armedMs = ms;
            pending.push_back(std::move(expired));
        };
    }
    void pass()
    {
        auto due = std::move(pending);
        pending.clear();
        for (auto& f : due) f();
    }
    uint32_t armedMs = 0;
    std::vector<std::function<void()>> pending;
};

// The VoIP service's proxy setting for the life of the object.
struct ScopedProxy {
    explicit ScopedProxy(const std::string& text) { qv::VoIPService::instance().setProxy(text, true); }
    ~ScopedProxy() { qv::VoIPService::instance().setProxy({}, true); }
};

} // namespace

class DPConnectorTest : public ::testing::Test {
protected:
    DPConnectorTest() { EXPECT_TRUE(dn.trusted); }
    ~DPConnectorTest() override
    {
        for (auto& c : connectors) c->stop();
        if (won) won->close();
        TestSupport::drain(loop);
    }

    std::shared_ptr<DPConnector> start(DPConnector::Target t, RefObj::Ptr<qv::DPTransportStat> stat = {})
    {
        auto c = std::make_shared<DPConnector>(loop, new NetworkProtocol(heard), std::move(stat), nullptr, 1);
        c->start(t);
        connectors.push_back(c);
        return c;
    }
    DPConnector::Target server(std::string fingerprint, std::string name = "localhost")
    {
        DPConnector::Target t;
        t.host = "127.0.0.1";
        t.port = dn.net->port();
        t.timeoutSec = 10;
        t.fingerprint = std::move(fingerprint);
        t.commonName = std::move(name);
        return t;
    }
    bool settled()
    {
        return pumpUntil(loop, [&] { return heard->connected > 0 || !heard->error.empty(); });
    }

    TestSupport::ClosedPort closed; // where a direct try reaches nobody
    SSETest::DataNetHost dn{10s};
    const std::string& pin = dn.pin;
    ASIO::EventLoop loop{false};
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
    std::vector<std::shared_ptr<DPConnector>> connectors;
    std::shared_ptr<ASIO::IOStream> won;
};

TEST_F(DPConnectorTest, ThePinAsSignalledWinsOverTlsAndAnyOtherCertificateFails)
{
    ASSERT_EQ(pin.size(), 59u) << "twenty lower-case pairs with colons";
    start(server(pin));
    ASSERT_TRUE(settled());
    EXPECT_EQ(heard->connected, 1) << heard->error;
    EXPECT_TRUE(heard->tls);

    heard = std::make_shared<Heard>();
    start(server(std::string(40, 'a')));
    ASSERT_TRUE(settled());
    EXPECT_EQ(heard->connected, 0);
    EXPECT_EQ(heard->error, "All transports failed to connect");
    EXPECT_TRUE(pumpUntil(loop, [&] { return heard->disconnected == 1; })) << "the network learns the link closed";
}

TEST_F(DPConnectorTest, TheWinnerIsOnProbationUntilTheProgramClosesIt)
{
    auto stat = RefObj::Ptr<qv::DPTransportStat>::adopt(new qv::DPTransportStat());
    auto first = start(server(pin), stat);
    ASSERT_TRUE(settled());
    ASSERT_NE(first->winner(), nullptr);
    // A loss while on probation punishes direct connections.
    stat->connectionLost(first->winner().get(), false);
    EXPECT_EQ(stat->serverScore(), 0);
    EXPECT_EQ(stat->proxyScore(), 0);

    heard = std::make_shared<Heard>();
    auto second = start(server(pin), stat);
    ASSERT_TRUE(settled());
    ASSERT_NE(second->winner(), nullptr);
    second->winner()->close(); // the program's own close ends the probation without a score
    stat->connectionLost(second->winner().get(), false);
    EXPECT_EQ(stat->serverScore(), 0);
    EXPECT_EQ(stat->proxyScore(), 0);
}

TEST_F(DPConnectorTest, ATryWithNoCertificateToCheckGoesPlainOnlyWhenAllowed)
{
    TestSupport::LogCapture log;
    start(server("", ""));
    ASSERT_TRUE(settled());
    EXPECT_EQ(heard->error, "All transports failed to connect");
    EXPECT_GE(log.countContaining("] Can't start channel. DPConnector::Channel::connect() - a direct DP connection "
                                  "needs a certificate to check"),
              1u);

    heard = std::make_shared<Heard>();
    DPConnector::Target t = server("", "");
    t.allowPlain = true;
    start(t);
    ASSERT_TRUE(settled());
    EXPECT_EQ(heard->connected, 1);
    EXPECT_FALSE(heard->tls);
}

TEST_F(DPConnectorTest, TheDirectTryThroughTheHttpProxyWins)
{
    uint16_t proxyPort = 0;
    auto proxy = TestUtil::startTinyproxy(dn.dir.path, dn.net->port(), proxyPort);
    if (!proxy) GTEST_SKIP() << "tinyproxy did not start";
    const ScopedProxy setting("127.0.0.1:" + std::to_string(proxyPort));
    const TestSupport::ScopedEnv onlyProxy("ZN_FORCE_USE_PROXY", "YES");
    auto c = start(server(pin));
    EXPECT_EQ(c->tries(), (std::list<std::string>{"DIRECT+proxy", "DIRECT+proxy"}));
    ASSERT_TRUE(settled());
    EXPECT_EQ(heard->connected, 1) << heard->error;
    EXPECT_TRUE(heard->tls);
}

TEST_F(DPConnectorTest, TriesFollowTheSettings)
{
    struct Case {
        const char* proxy;
        bool forceGateway, forceProxy, statForbids;
        std::list<std::string> tries;
    };
    const std::string gw = "wss://gw.example:8443/dp";
    const Case cases[] = {
        {"", false, false, false, {"DIRECT", gw}},
        {"10.0.0.1:3128", false, false, false, {"DIRECT", "DIRECT+proxy", gw, gw + "+proxy"}},
        {"10.0.0.1", false, false, false, {"DIRECT", gw}},
        {":3128", false, false, false, {"DIRECT", gw}},
        {"10.0.0.1:3128", true, true, false, {gw + "+proxy"}},
        {"", true, true, false, {}},
        {"", false, false, true, {gw}},
    };
    for (const Case& k : cases) {
        heard = std::make_shared<Heard>();
        const ScopedProxy setting(k.proxy);
        std::unique_ptr<TestSupport::ScopedEnv> gwEnv, proxyEnv;
        if (k.forceGateway) gwEnv = std::make_unique<TestSupport::ScopedEnv>("ZN_FORCE_USE_GW", "YES");
        if (k.forceProxy) proxyEnv = std::make_unique<TestSupport::ScopedEnv>("ZN_FORCE_USE_PROXY", "YES");
        auto stat = RefObj::Ptr<qv::DPTransportStat>::adopt(new qv::DPTransportStat());
        if (k.statForbids) {
            int connection;
            stat->assign(&connection, 1);
            stat->connectionLost(&connection, false);
            stat->assign(&connection, 1);
            stat->connectionLost(&connection, false);
        }
        DPConnector::Target t = server(pin);
        t.port = closed.port(); // nobody listens
        t.gatewayUrl = gw;
        auto c = start(t, stat);
        EXPECT_EQ(c->tries(), k.tries) << "proxy '" << k.proxy << "'";
        if (k.tries.empty()) {
            ASSERT_TRUE(settled());
            EXPECT_EQ(heard->error, "All transports failed to connect");
        }
        c->stop();
    }
}

// The media gateway in front of the data-network server: the direct try reaches nobody (the
// server sits behind the border controller at its internal address), so the gateway's tunnel
// carries the connection.
class DPConnectorGatewayTest : public DPConnectorTest {
protected:
    DPConnector::Target behindGateway()
    {
        DPConnector::Target t = server(pin);
        t.port = closed.port(); // nobody listens
        t.intAddress = "127.0.0.1";
        t.intPort = dn.net->port();
        t.gatewayUrl = "ws://127.0.0.1:" + std::to_string(gateway.port()) + "/";
        return t;
    }
    std::string serverEndpoint() const { return "127.0.0.1:" + std::to_string(dn.net->port()); }

    DevService::Media::ConferenceBridge bridge;
    DevService::Media::RtpGateway gateway{bridge};
    RefObj::Ptr<qv::DPTransportStat> stat = RefObj::Ptr<qv::DPTransportStat>::adopt(new qv::DPTransportStat());
    ManualClock clock{*stat};
};

TEST_F(DPConnectorGatewayTest, TheGatewayCarriesTheConnectionWhenTheDirectTryFails)
{
    const DPConnector::Target t = behindGateway();
    auto c = start(t, stat);
    EXPECT_EQ(c->tries(), (std::list<std::string>{"DIRECT", t.gatewayUrl}));
    ASSERT_TRUE(settled());
    EXPECT_EQ(heard->connected, 1) << heard->error;
    EXPECT_FALSE(heard->tls) << "the tunnel is the gateway's; no StartTLS inside it";
    ASSERT_NE(c->winner(), nullptr);
    EXPECT_TRUE(c->winner()->viaGateway());
    // The address goes out after CONNECTED, so the gateway may read it after the connection is up.
    EXPECT_TRUE(pumpUntil(loop, [&] { return gateway.view().forwardMyIp > 0; }));
    const auto v = gateway.view();
    ASSERT_EQ(v.tunnels, std::vector<std::string>{serverEndpoint()}) << "CONNECT names the internal address";
    EXPECT_EQ(v.tunnelsConnected, 1u);
    EXPECT_EQ(v.forwardMyIp, 1u) << "a server connection forwards the client's address";
    EXPECT_GT(stat->tcpStats()->bytesSent.load(), 0u);
    EXPECT_GT(stat->tcpStats()->bytesReceived.load(), 0u);
    // Surviving its probation through the gateway earns direct connections nothing.
    EXPECT_EQ(clock.armedMs, 60000u);
    clock.pass();
    EXPECT_EQ(stat->serverScore(), 1);
    EXPECT_EQ(stat->proxyScore(), 1);
}

// A session's gateway URL carries its credential in the path: the connector names the gateway by
// scheme and host only, also in the line that tells which try won.
TEST_F(DPConnectorGatewayTest, TheLogNamesTheWinningGatewayWithoutItsCredential)
{
    TestSupport::LogCapture log;
    gateway.requireSessions(true);
    DPConnector::Target t = behindGateway();
    t.gatewayUrl = gateway.openSession(7, {serverEndpoint()});
    const std::string token = t.gatewayUrl.substr(t.gatewayUrl.rfind('/', t.gatewayUrl.size() - 2) + 1);
    ASSERT_GE(token.size(), 32u);
    start(t, stat);
    ASSERT_TRUE(settled());
    ASSERT_EQ(heard->connected, 1) << heard->error;
    const std::string host = "ws://127.0.0.1:" + std::to_string(gateway.port());
    EXPECT_EQ(log.countContaining("] established via [" + host + "] (HTTP proxy: NO)"), 1u) << log.lines();
    for (const auto& r : log.records()) {
        if (r.file.find("DPConnector") == std::string::npos && r.file.find("Engine") == std::string::npos) continue;
        EXPECT_EQ(r.text.find(token.substr(0, 32)), std::string::npos) << r.text;
    }
}

// A "wss" gateway URL puts TLS for the gateway's host under the tunnel; the data network's own
// StartTLS stays out of it.
TEST_F(DPConnectorGatewayTest, AWssGatewayIsReachedOverTls)
{
    DevService::Media::TlsFront front(dn.host.tls(), gateway.port());
    DPConnector::Target t = behindGateway();
    t.gatewayUrl = "wss://127.0.0.1:" + std::to_string(front.port()) + "/";
    auto c = start(t, stat);
    ASSERT_TRUE(settled());
    EXPECT_EQ(heard->connected, 1) << heard->error;
    ASSERT_NE(c->winner(), nullptr);
    EXPECT_TRUE(c->winner()->viaGateway());
    EXPECT_EQ(front.handshakes(), 1u);
    EXPECT_EQ(gateway.view().tunnels, std::vector<std::string>{serverEndpoint()});
}

// A gateway whose certificate the program does not trust is no way in, and the connector says so
// (the failed try is found although its stack is taken apart when the top reports).
TEST_F(DPConnectorGatewayTest, AWssGatewayWithAnUntrustedCertificateFails)
{
    TestSupport::TempDir otherDir;
    DevService::Server other{[&] {
        DevService::Server::Options o;
        o.dataDir = otherDir.path;
        return o;
    }()};
    DevService::Media::TlsFront front(other.tls(), gateway.port());
    DPConnector::Target t = behindGateway();
    t.gatewayUrl = "wss://127.0.0.1:" + std::to_string(front.port()) + "/";
    start(t, stat);
    ASSERT_TRUE(settled());
    EXPECT_EQ(heard->connected, 0);
    EXPECT_EQ(heard->error, "All transports failed to connect");
    EXPECT_TRUE(gateway.view().tunnels.empty());
}

TEST_F(DPConnectorGatewayTest, TheGatewayTryThroughTinyproxyIsTheOnlyOneLeftWhenBothAreForced)
{
    uint16_t proxyPort = 0;
    auto proxy = TestUtil::startTinyproxy(dn.dir.path, gateway.port(), proxyPort);
    if (!proxy) GTEST_SKIP() << "tinyproxy did not start";
    const ScopedProxy setting("127.0.0.1:" + std::to_string(proxyPort));
    const TestSupport::ScopedEnv onlyGateway("ZN_FORCE_USE_GW", "YES");
    const TestSupport::ScopedEnv onlyProxy("ZN_FORCE_USE_PROXY", "YES");
    const DPConnector::Target t = behindGateway();
    auto c = start(t, stat);
    EXPECT_EQ(c->tries(), (std::list<std::string>{t.gatewayUrl + "+proxy"}));
    ASSERT_TRUE(settled());
    EXPECT_EQ(heard->connected, 1) << heard->error << proxy->output();
    ASSERT_NE(c->winner(), nullptr);
    EXPECT_TRUE(c->winner()->viaGateway());
    EXPECT_EQ(gateway.view().tunnels, std::vector<std::string>{serverEndpoint()});
}

TEST_F(DPConnectorGatewayTest, ADirectWinnerSurvivingItsProbationRestoresDirectTries)
{
    int lostA, lostB;
    for (int* lost : {&lostA, &lostB}) {
        stat->assign(lost, qv::DPTransportStat::Server);
        stat->connectionLost(lost, false);
    }
    ASSERT_FALSE(stat->isDirectAllowed(qv::DPTransportStat::Server));
    // The penalty leaves only the gateway try; it wins and approves without reward.
    auto viaGateway = start(behindGateway(), stat);
    EXPECT_EQ(viaGateway->tries(), (std::list<std::string>{behindGateway().gatewayUrl}));
    ASSERT_TRUE(settled());
    ASSERT_EQ(heard->connected, 1) << heard->error;
    clock.pass();
    EXPECT_EQ(stat->serverScore(), -1);
    EXPECT_EQ(stat->proxyScore(), -1);

    // A direct winner closed by the program before its time changes nothing.
    stat->reset();
    heard = std::make_shared<Heard>();
    auto closed = start(server(pin), stat);
    ASSERT_TRUE(settled());
    ASSERT_NE(closed->winner(), nullptr);
    closed->winner()->close();
    clock.pass();
    EXPECT_EQ(stat->serverScore(), 0);
    EXPECT_EQ(stat->proxyScore(), 0);

    // One that lives through the 60 s is rewarded: direct tries resume for both types.
    heard = std::make_shared<Heard>();
    auto direct = start(server(pin), stat);
    ASSERT_TRUE(settled());
    ASSERT_NE(direct->winner(), nullptr);
    EXPECT_FALSE(direct->winner()->viaGateway());
    ASSERT_EQ(clock.pending.size(), 1u);
    clock.pass();
    EXPECT_EQ(stat->serverScore(), 1);
    EXPECT_EQ(stat->proxyScore(), 2);
    won = direct->winner();
}

TEST(DPConnectorText, ProxyTextAndIPv6Mapping)
{
    std::string host;
    uint32_t port = 0;
    EXPECT_TRUE(DPConnector::splitProxy("::proxy:8080", host, port));
    EXPECT_EQ(host, "proxy");
    EXPECT_EQ(port, 8080u);
    for (const char* bad : {"proxy", "proxy:", ":8080", ""}) EXPECT_FALSE(DPConnector::splitProxy(bad, host, port));
    EXPECT_EQ(DPConnector::mapToIPv6("64:ff9b::", "10.1.2.3"), "64:ff9b::a01:203");
    EXPECT_EQ(DPConnector::mapToIPv6("64:ff9b::", "dp.example"), "");
}

// What the gateway's handshake names as its host: an IPv6 literal keeps its brackets, or the
// port that follows would read as part of the address.
TEST(DPConnectorText, GatewayEndpoint)
{
    const struct {
        const char* url;
        const char* endpoint;
    } cases[] = {
        {"https://[2001:db8::1]/gw/", "[2001:db8::1]:443"},
        {"ws://[::1]:8080/", "[::1]:8080"},
        {"WSS://gw.example/s/", "gw.example:443"},
        {"http://10.0.0.1/", "10.0.0.1:80"},
        {"ws://gw.example:8443/", "gw.example:8443"},
    };
    for (const auto& k : cases) EXPECT_EQ(DPConnector::gatewayEndpoint(k.url), k.endpoint) << k.url;
}

TEST(DPConnectorText, MadeAndDestroyedAtTheSecondMemoryLevel)
{
    TestSupport::LogCapture log;
    ASIO::EventLoop loop{false};
    std::make_shared<DPConnector>(loop, nullptr, RefObj::Ptr<qv::DPTransportStat>(), nullptr, 1).reset();
    int lines = 0;
    for (const auto& r : log.records())
        if (r.text.rfind("DPConnector::DPConnector(", 0) == 0 || r.text.rfind("DPConnector::~DPConnector(", 0) == 0) {
            EXPECT_EQ(r.level, uint32_t(Log::MA2)) << r.text;
            ++lines;
        }
    EXPECT_EQ(lines, 2);
}
