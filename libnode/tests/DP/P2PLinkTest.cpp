// Two sessions in one process link over loopback: the dialling side announces the other's DID and
// KEY, both ends check them, and node data crosses the link.
#include "DP/Net/CnfNodeList.h"
#include "DP/Net/Node.h"
#include "DP/Net/SessionImpl.h"
#include "DPTest/LinkPeer.h"

#include "ASIO/EventLoop.h"
#include "ASIO/IOStream.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/P2PProtocol.h"
#include "DP/Packets/P2PPackets.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>

#include <algorithm>
#include <chrono>

namespace {

using TestSupport::pumpUntil;

using Peer = DPTest::LinkPeer;

class P2PLinkTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        a.end();
        b.end();
        EXPECT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    }

    ASIO::EventLoop loop{false};
    Peer a{loop, "a", 10, 0xA1};
    Peer b{loop, "b", 20, 0xB2};
};

TEST_F(P2PLinkTest, AnnouncedNodesLinkAndNodeDataArrivesAsAnEvent)
{
    TestSupport::drain(loop);
    const uint16_t portA = a.session->client().p2pPort();
    ASSERT_NE(portA, 0);
    RefObj::Ptr<DP::Net::Node> bAtA = a.learn(b.did, b.key, 0);
    RefObj::Ptr<DP::Net::Node> aAtB = b.learn(a.did, a.key, portA);
    ASSERT_TRUE(pumpUntil(loop, [&] { return aAtB->connection() && bAtA->connection(); }));
    aAtB->connection()->sendBuffer(new DP::Packets::P2PNodeData(1, b.did, a.did, "hi", 2));
    ASSERT_TRUE(pumpUntil(loop, [&] {
        auto ev = a.listener.events();
        return std::find(ev.begin(), ev.end(), "nodeData 20 data") != ev.end();
    }));
}

// The first round trip of a link is reported to the server (no server here: the report is dropped
// with its line), after the reports of the handshake and of the first packet.
TEST_F(P2PLinkTest, TheFirstRoundTripOfALinkIsReportedToTheServer)
{
    TestSupport::drain(loop);
    TestSupport::LogCapture& log = TestSupport::LogCapture::get();
    log.clear();
    const std::string dropped = "RUrevi::send2Server(0x0801) - connection not ready, packet droped";
    const uint16_t portA = a.session->client().p2pPort();
    RefObj::Ptr<DP::Net::Node> bAtA = a.learn(b.did, b.key, 0);
    RefObj::Ptr<DP::Net::Node> aAtB = b.learn(a.did, a.key, portA);
    ASSERT_TRUE(pumpUntil(loop, [&] { return aAtB->connection() && bAtA->connection(); }));
    auto sampled = [](const RefObj::Ptr<DP::Net::Node>& n) {
        auto* link = dynamic_cast<DP::P2PProtocol*>(n->connection()->protocol());
        return link && link->rtt().count > 0;
    };
    ASSERT_TRUE(pumpUntil(loop, [&] { return sampled(aAtB) && sampled(bAtA); }));
    TestSupport::drain(loop);
    // Handshake on both sides, the dialler's first packet, then the first sample on each side (a
    // later ping with a lower minimum may add one more).
    EXPECT_GE(log.count(dropped), 5u) << log.lines();
}

TEST_F(P2PLinkTest, AWrongKeyForTheDialledNodeEndsTheLinkAndCountsAsAFailure)
{
    TestSupport::drain(loop);
    const uint16_t portA = a.session->client().p2pPort();
    a.learn(b.did, b.key, 0);
    RefObj::Ptr<DP::Net::Node> aAtB = b.learn(a.did, a.key ^ 1, portA);
    ASSERT_TRUE(pumpUntil(loop, [&] { return aAtB->vbBalance() == -1; }));
    EXPECT_FALSE(aAtB->connection());
}

TEST_F(P2PLinkTest, ANodeTheServerDidNotAnnounceIsRefused)
{
    TestSupport::drain(loop);
    const uint16_t portA = a.session->client().p2pPort();
    // a has never heard of b: it answers the hello with BYE.
    RefObj::Ptr<DP::Net::Node> aAtB = b.learn(a.did, a.key, portA);
    ASSERT_TRUE(pumpUntil(loop, [&] { return aAtB->vbBalance() != 0; }));
    TestSupport::drain(loop);
    EXPECT_FALSE(aAtB->connection());
    EXPECT_TRUE(a.session->pathFinder().getUsedNodes().empty());
}

// A peer that connects and never says hello: the session's stop closes its link at once instead of
// leaving it (and the session) to the link's 20 s I/O time-out.
TEST_F(P2PLinkTest, AStopClosesAPeerLinkThatNeverFinishedItsHandshake)
{
    TestSupport::drain(loop);
    const uint16_t port = a.session->client().p2pPort();
    ASSERT_NE(port, 0);
    namespace asio = boost::asio;
    asio::ip::tcp::socket silent(loop.ioContext());
    silent.connect({asio::ip::make_address("127.0.0.1"), port});
    TestSupport::drain(loop);
    ASSERT_EQ(a.session->stop(), DP::Net::Session::Done);
    bool ended = false;
    uint8_t byte = 0;
    silent.async_read_some(asio::buffer(&byte, 1), [&](const boost::system::error_code& ec, size_t) { ended = !!ec; });
    EXPECT_TRUE(pumpUntil(
        loop, [&] { return ended; }, std::chrono::milliseconds(5000)));
}

} // namespace
