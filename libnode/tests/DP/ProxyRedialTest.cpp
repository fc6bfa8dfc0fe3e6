// A system proxy whose links fail at once is redialled at once after the first failure and then
// with a doubling delay, so a client cannot spin on it; a link that reaches its handshake and is
// lost soon after counts as one more failure. The tries are counted where the session opens its
// connections.
#include "DP/Net/CnfNodeList.h"
#include "DP/Net/NetworkManager.h"
#include "DP/Net/Node.h"
#include "DP/Net/P2PConManager.h"
#include "DP/Net/SessionImpl.h"
#include "DPTest/LinkPeer.h"

#include "ASIO/ClientConnection.h"
#include "ASIO/EventLoop.h"
#include "DP/Packets/ControlPackets.h"
#include "TestSupport/ClosedPort.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using TestSupport::pumpUntil;
namespace asio = boost::asio;

// Opens plain connections and counts the tries for the system proxy; `failInside` closes each
// one before it connects, inside the dial (as a connector without a usable channel does).
class CountingNetwork : public DP::Net::NetworkManager {
public:
    uint32_t getLocalIp(ASIO::IOStream*) override { return 0x7F000001; }
    std::shared_ptr<ASIO::IOStream> createConnection(const std::string& host, uint32_t port, const std::string&,
                                                     const std::string&, uint32_t, Kind kind, ASIO::EventLoop& loop,
                                                     Protocols::IProtocol* protocol) override
    {
        if (kind == SystemProxy) ++proxyTries;
        auto c = std::make_shared<ASIO::ClientConnection>(loop, protocol, "ClientConnection");
        if (failInside)
            c->close();
        else
            c->connect(host, static_cast<uint16_t>(port), 10);
        return c;
    }

    uint32_t proxyTries = 0;
    bool failInside = false;
};

using Peer = DPTest::LinkPeer;

// Accepts every connection and closes it at once.
class ClosingListener {
public:
    explicit ClosingListener(ASIO::EventLoop& loop)
        : m_acceptor(loop.ioContext(), {asio::ip::make_address("127.0.0.1"), 0})
    {
        accept();
    }
    uint16_t port() const { return m_acceptor.local_endpoint().port(); }

private:
    void accept()
    {
        m_acceptor.async_accept([this](const boost::system::error_code& ec, asio::ip::tcp::socket s) {
            if (ec) return;
            boost::system::error_code ignored;
            s.close(ignored);
            accept();
        });
    }
    asio::ip::tcp::acceptor m_acceptor;
};

enum class Failure { Refused, ClosedAtOnce, HelloRefused, InsideDial };

class ProxyRedialTest : public ::testing::TestWithParam<Failure> {
protected:
    void SetUp() override
    {
        b.session->setNetworkManager(&net);
        TestSupport::drain(loop);
    }
    void TearDown() override
    {
        a.end();
        b.end();
        EXPECT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    }
    uint32_t failures()
    {
        const DP::Net::RedialBackoff* backoff = b.session->p2pConManager().proxyBackoff(a.did);
        return backoff ? backoff->failures() : 0;
    }
    uint32_t delayMs() { return b.session->p2pConManager().proxyBackoff(a.did)->delayMs(); }
    // A port where nothing listens.
    uint16_t closedPort() const { return closed.port(); }

    TestSupport::ClosedPort closed;
    ASIO::EventLoop loop{false};
    CountingNetwork net;
    Peer a{loop, "a", 10, 0xA1}; // the system proxy, when it answers at all
    Peer b{loop, "b", 20, 0xB2};
};

TEST_P(ProxyRedialTest, FailingTriesBackOffAndStayFew)
{
    std::unique_ptr<ClosingListener> closing;
    uint16_t port = 0;
    switch (GetParam()) {
    case Failure::Refused: port = closedPort(); break;
    case Failure::ClosedAtOnce:
        closing = std::make_unique<ClosingListener>(loop);
        port = closing->port();
        break;
    case Failure::HelloRefused: port = a.session->client().p2pPort(); break; // a does not know b
    case Failure::InsideDial:
        net.failInside = true;
        port = 5040;
        break;
    }
    ASSERT_NE(port, 0);
    RefObj::Ptr<DP::Net::Node> proxy = b.learn(a.did, a.key, port, DP::P2PHost::kSystemProxyFlag);
    // The first redial went at once; then each failure doubles the wait, and no try runs early.
    const std::vector<uint32_t> delays{250, 500, 1000};
    for (uint32_t k = 2; k < 2 + delays.size(); ++k) {
        ASSERT_TRUE(pumpUntil(loop, [&] { return failures() >= k; })) << "failure " << k;
        EXPECT_EQ(failures(), k);
        EXPECT_EQ(delayMs(), delays[k - 2]);
        EXPECT_EQ(net.proxyTries, k);
        EXPECT_TRUE(proxy->connectScheduled());
    }
    EXPECT_FALSE(proxy->connection());
}

INSTANTIATE_TEST_SUITE_P(Failures, ProxyRedialTest,
                         ::testing::Values(Failure::Refused, Failure::ClosedAtOnce, Failure::HelloRefused,
                                           Failure::InsideDial));

using ProxyRecoveryTest = ProxyRedialTest;

// The proxy starts to accept b after refusing its hellos: the next try links; when that link is
// lost at once (a proxy that answers the hello and drops the link) the redial waits longer still
// instead of going at once, and the proxy links again after it.
TEST_F(ProxyRecoveryTest, ALinkLostSoonAfterItsHandshakeKeepsBackingOff)
{
    const uint16_t port = a.session->client().p2pPort();
    RefObj::Ptr<DP::Net::Node> proxy = b.learn(a.did, a.key, port, DP::P2PHost::kSystemProxyFlag);
    ASSERT_TRUE(pumpUntil(loop, [&] { return failures() >= 3; }));
    RefObj::Ptr<DP::Net::Node> bAtA = a.learn(b.did, b.key, 0, 0);
    ASSERT_TRUE(pumpUntil(loop, [&] { return proxy->connection() && bAtA->connection(); }));
    const DP::Net::RedialBackoff* backoff = b.session->p2pConManager().proxyBackoff(a.did);
    ASSERT_NE(backoff, nullptr);
    EXPECT_TRUE(backoff->linked());
    const uint32_t failed = failures();
    const uint32_t lastDelay = delayMs();
    const uint32_t tries = net.proxyTries;

    bAtA->closeConnection(false);
    ASSERT_TRUE(pumpUntil(loop, [&] { return failures() > failed; }));
    EXPECT_EQ(failures(), failed + 1);
    EXPECT_EQ(delayMs(), std::min(lastDelay * 2, DP::Net::RedialBackoff::kMaxDelayMs));
    EXPECT_TRUE(proxy->connectScheduled());
    EXPECT_EQ(net.proxyTries, tries);
    EXPECT_TRUE(pumpUntil(loop, [&] { return proxy->connection() && bAtA->connection(); }));
    EXPECT_EQ(net.proxyTries, tries + 1);
}

} // namespace
