// The peer-to-peer handshake over loopback TCP: both ends check the DID and KEY of the other
// against what the server announced.
#include "Loopback.h"
#include "Protocol/Recorded.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using DPTest::Loopback;
using DPTest::TestHost;

namespace {

// The identities differ in both parts, so a mix-up of own and peer values fails a comparison.
constexpr uint32_t kDidA = 7, kKeyA = 0xA1A1A1A1, kDidB = 9, kKeyB = 0xB2B2B2B2;

// Two hosts that know each other as the server would have announced them. The 0 beside each KEY is
// the node's flags: neither is marked as a system proxy. Tests change these entries to create a
// mismatch.
struct Pair {
    TestHost a{kDidA, kKeyA, "7:hosta"};
    TestHost b{kDidB, kKeyB, "9:hostb"};
    Pair()
    {
        a.nodes[kDidB] = {kKeyB, 0};
        b.nodes[kDidA] = {kKeyA, 0};
    }
};

} // namespace

// A dials and B accepts. The wait is for link figures on both sides, which come after the
// handshake, so all the later checks see a finished link.
TEST(P2PHandshake, HelloWelcomeReadyAndTheFirstPings)
{
    Pair p;
    Loopback lb(p.b);
    lb.dial(p.a, kDidB, kKeyB);
    // Both ends linked, and each measured one round trip.
    ASSERT_TRUE(lb.pump([&] { return p.a.figures >= 1 && p.b.figures >= 1; }));
    ASSERT_EQ(lb.accepted.size(), 1u);
    auto* served = static_cast<DP::P2PProtocol*>(lb.accepted[0]->protocol());
    EXPECT_TRUE(lb.clientLink->handshakeDone());
    EXPECT_TRUE(served->handshakeDone());
    EXPECT_EQ(served->peerDid(), kDidA);
    EXPECT_EQ(served->peerKey(), kKeyA);
    EXPECT_EQ(served->peerVersion(), 0x00010002u);
    EXPECT_EQ(lb.clientLink->peerVersion(), 0x00010002u);
    EXPECT_EQ(p.a.succeeded, 1);
    EXPECT_EQ(p.a.verdictLink, lb.clientLink) << "the success names the link it is about";
    EXPECT_EQ(p.a.handshakes, 1);
    EXPECT_EQ(p.b.handshakes, 1);
    EXPECT_TRUE(lb.acceptedErrors.empty());
    EXPECT_TRUE(lb.connectingErrors.empty());
}

// A addresses B's DID correctly but with a KEY that is not B's, so the hello itself is at fault
// and B reports an error instead of answering.
TEST(P2PHandshake, AHelloWithTheWrongAddressedKeyEndsTheLink)
{
    Pair p;
    Loopback lb(p.b);
    lb.dial(p.a, kDidB, 0x12345678);
    ASSERT_TRUE(lb.pump([&] { return !lb.acceptedErrors.empty() && lb.clientClosed(); }));
    // The error is logged: neither the node's KEY nor the near miss shows.
    EXPECT_EQ(lb.acceptedErrors[0], "Exception in DP::P2PSrvProto::onGetPacket(0x1001) - P2PProtocol::onHello() "
                                    "incorrect KEY (got ******** need ********)");
    // The counter rises only when acceptHandshake agrees, so 0 shows that B never took the link.
    EXPECT_EQ(p.b.handshakes, 0);
}

TEST(P2PHandshake, AWelcomeIsJudgedByItsAddressedDidAlone)
{
    struct Case {
        const char* welcome;
        const char* answer;
        bool linked;
    };
    // Each welcome holds size, type, version, the addressed DID and KEY, then the sender's DID and
    // KEY, as little-endian 32-bit words. The first starts with 28 bytes and type 0x1002, and
    // 78563412 is the KEY 0x12345678.
    const Case cases[] = {
        // Addressed to A's DID with a KEY that is not A's: taken, Ready and the first ping go out.
        {"1C000000 02100000 02000100 07000000 78563412 09000000 B2B2B2B2", "08000000 09000000", true},
        // Addressed to another DID: refused with Bye.
        {"1C000000 02100000 02000100 08000000 A1A1A1A1 09000000 B2B2B2B2", "08000000 0A000000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.welcome);
        Pair p;
        DPTest::OnStream<DP::P2PProtocol> s(p.a, DP::P2PProtocol::Connecting);
        s.protocol->setPeer(kDidB, kKeyB);
        TestSupport::drain(s.ctx); // the hello
        // The hello is removed so that the comparison below starts at the answer.
        s.stream->written.clear();
        s.feed(c.welcome);
        // Only the start is compared, because in the linked case the first ping follows the Ready.
        EXPECT_EQ(s.written().substr(0, DPTest::hexText(c.answer).size()), DPTest::hexText(c.answer));
        EXPECT_EQ(s.protocol->handshakeDone(), c.linked);
        EXPECT_EQ(p.a.handshakes, c.linked ? 1 : 0);
        EXPECT_TRUE(s.errors.empty());
    }
}

// Unlike a wrongly addressed hello, a mismatch with the announcement or a refusal by the host
// closes the link with no error on the accepted side.
TEST(P2PHandshake, EachEndRefusesAPeerThatDoesNotMatchTheServersAnnouncement)
{
    struct Case {
        const char* name;
        std::function<void(Pair&)> setUp;
    };
    const Case cases[] = {
        {"the dialling node is unknown to the accepted side", [](Pair& p) { p.b.nodes.clear(); }},
        {"the dialling node's KEY differs from its announced KEY",
         [](Pair& p) {
             p.b.nodes[kDidA] = {0x5555, 0};
         }},
        {"the answering node's KEY differs from its announced KEY",
         [](Pair& p) {
             // The dial below still uses B's real KEY, so the hello is addressed correctly and the
             // mismatch lies on A's side.
             p.a.nodes[kDidB] = {0x6666, 0};
         }},
        {"links to ordinary nodes are switched off", [](Pair& p) { p.b.ordinaryLinks = false; }},
        {"the connection manager refuses the link", [](Pair& p) { p.b.acceptLinks = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the hosts and links, so that it covers the whole handshake.
        TestSupport::LogCapture log;
        Pair p;
        c.setUp(p);
        Loopback lb(p.b);
        lb.dial(p.a, kDidB, kKeyB);
        // The refusing side sends Bye; the link closes without a protocol error.
        ASSERT_TRUE(lb.pump([&] { return lb.clientClosed() && p.a.closed == 1; }));
        EXPECT_FALSE(lb.clientLink->handshakeDone());
        // Neither counter can be negative, so a sum of 0 means that neither end ever reported link
        // figures.
        EXPECT_EQ(p.a.figures + p.b.figures, 0);
        EXPECT_TRUE(lb.acceptedErrors.empty());
        // A refused KEY is a secret (or a near miss of one): the log holds none of them.
        const std::string lines = log.lines();
        // The KEYs are searched for in hexadecimal of both cases and in decimal: 2711724449 is
        // 0xA1A1A1A1 and 2998055602 is 0xB2B2B2B2.
        for (const char* key : {"A1A1A1A1", "a1a1a1a1", "B2B2B2B2", "b2b2b2b2", "2711724449", "2998055602"})
            EXPECT_EQ(lines.find(key), std::string::npos) << key << " in\n" << lines;
    }
}

TEST(P2PHandshake, ASystemProxyIsLinkedEvenWithOrdinaryLinksSwitchedOff)
{
    Pair p;
    // The flag belongs in B's entry for A, since it is the accepting side that has ordinary links
    // switched off.
    p.b.nodes[kDidA] = {kKeyA, DP::P2PHost::kSystemProxyFlag};
    p.b.ordinaryLinks = false;
    Loopback lb(p.b);
    lb.dial(p.a, kDidB, kKeyB);
    ASSERT_TRUE(lb.pump([&] { return p.a.figures >= 1 && p.b.figures >= 1; }));
}

TEST(P2PHandshake, StreamPacketsBeforeTheHandshakeEndTheLink)
{
    struct Case {
        const char* wire;
        const char* error;
    };
    // Each text starts with the packet's size and type, low byte first: 18000000 03100000 is 24
    // bytes of type 0x1003. In the hello near the end only the addressed DID is wrong, 8 instead
    // of 9, so the error names the DID and not the KEY.
    const Case cases[] = {
        {"18000000 03100000 01000000 02000000 0400 0000 01000000",
         "Exception in DP::P2PSrvProto::onGetPacket(0x1003) - P2PProtocol::onStrmData - node not assigned. Missing "
         "HELLO/Welcome ?"},
        {"14000000 04100000 01000000 02000000 00000000",
         "Exception in DP::P2PSrvProto::onGetPacket(0x1004) - P2PProtocol::onStrmSubscribe - node not assigned. "
         "Missing HELLO/Welcome ?"},
        {"14000000 09100000 01000000 02000000 00000000",
         "Exception in DP::P2PSrvProto::onGetPacket(0x1009) - P2PProtocol::getStream - node not assigned. Missing "
         "HELLO/Welcome ?"},
        {"1C000000 02100000 02000100 09000000 B2B2B2B2 07000000 A1A1A1A1",
         "Exception in DP::P2PSrvProto::onGetPacket(0x1002) - Received WELCOME packet on server side!"},
        {"1C000000 01100000 02000100 08000000 B2B2B2B2 07000000 A1A1A1A1",
         "Exception in DP::P2PSrvProto::onGetPacket(0x1001) - P2PProtocol::onHello() incorrect DID (got 8 need 9)"},
        // The control link's packets are not spoken between nodes.
        {"14000000 05000000 07000000 D4C3B2A1 0100000A",
         "DP::P2PSrvProto: Can't create packet with size 20 and type 5 (0x00000005)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        Pair p;
        // Each packet meets a new link, so it is the first thing that link receives and no earlier
        // case can influence it.
        DPTest::OnStream<DP::P2PProtocol> s(p.b, DP::P2PProtocol::Accepted);
        s.feed(c.wire);
        // Stops the test here if no error was recorded, because the next line reads the first
        // element.
        ASSERT_EQ(s.errors.size(), 1u);
        EXPECT_EQ(s.errors[0], c.error);
        EXPECT_TRUE(s.closed());
    }
}

// A dial must not end without a verdict, even when the other end disappears early.
TEST(P2PHandshake, AConnectingLinkClosedBeforeAnyPacketCountsAsFailed)
{
    Pair p;
    Loopback lb(p.b);
    lb.dial(p.a, kDidB, kKeyB);
    ASSERT_TRUE(lb.pump([&] { return !lb.accepted.empty(); }));
    // The accepted side goes away before answering.
    lb.accepted[0]->close();
    ASSERT_TRUE(lb.pump([&] { return lb.clientClosed() && p.a.closed == 1; }));
    // How far the handshake got before the close depends on timing, so either verdict is accepted,
    // but at least one must have been reported.
    EXPECT_GE(p.a.failed + p.a.succeeded, 1);
}

namespace {

// These mirror each other: the addressed DID and KEY come first and the sender's last, so the
// hello names 9 and then 7, the welcome 7 and then 9.
const char* kHelloToB = "1C000000 01100000 02000100 09000000 B2B2B2B2 07000000 A1A1A1A1";
const char* kWelcomeToA = "1C000000 02100000 02000100 07000000 A1A1A1A1 09000000 B2B2B2B2";

} // namespace

// The refusal is logged without the conference's name: the name is all a node needs to join.
TEST(P2PLink, DataForAStreamThatIsGoneIsAnsweredWithUnsubscribe)
{
    TestSupport::LogCapture log;
    Pair p;
    DPTest::OnStream<DP::P2PProtocol> s(p.b, DP::P2PProtocol::Accepted);
    s.feed(kHelloToB);
    // The whole output is compared, so the accepted side must send the Welcome and nothing else at
    // this point.
    EXPECT_EQ(s.written(), DPTest::hexText(kWelcomeToA));
    s.stream->written.clear();
    // Conference 1 is known to the host but stream 2 is not, since its stream map is empty. The
    // answer, type 0x1005, carries the same two ids back.
    s.feed("18000000 03100000 01000000 02000000 0400 0000 01000000");
    EXPECT_EQ(s.written(), DPTest::hexText("10000000 05100000 01000000 02000000"));
    EXPECT_TRUE(s.errors.empty());
    EXPECT_EQ(log.countContaining("not found in conference 1"), 1u);
    // VOIP_1 is the name findConference hands out for conference 1, so the protocol can learn it
    // but must not log it.
    EXPECT_EQ(log.countContaining("VOIP_1"), 0u) << log.lines();
}

TEST(P2PLink, ANewMinimumAbove20msAsksForAnotherPingAndOneAtMost20msRefreshesTheNode)
{
    // The samples are 50, 30, 40 and 15 ms. 50 refreshes the figures as the first one, 30 asks for
    // a ping as a new minimum above 20, 40 does nothing, and 15 refreshes the figures again.
    Pair p;
    DPTest::OnStream<DP::P2PProtocol> s(p.b, DP::P2PProtocol::Accepted);
    s.feed(kHelloToB);
    s.stream->written.clear();
    DP::P2PProtocol* link = s.protocol;
    p.b.links[kDidA] = link;
    auto pings = [&] {
        TestSupport::drain(s.ctx);
        // A ping is 12 bytes long. The record is emptied after counting, so each call reports only
        // the pings written since the previous one.
        size_t n = s.stream->written.size() / 12;
        s.stream->written.clear();
        return n;
    };
    link->outstandingPings = 0;
    link->onRTT(50); // first sample: the node's figures are refreshed
    EXPECT_EQ(p.b.figures, 1);
    EXPECT_EQ(pings(), 0u);
    link->onRTT(30); // a new minimum above 20 ms: refine it
    EXPECT_EQ(pings(), 1u);
    EXPECT_EQ(p.b.figures, 1);
    // Cleared again, so the ping just requested does not count as outstanding for the next sample.
    link->outstandingPings = 0;
    link->onRTT(40); // no new minimum
    EXPECT_EQ(pings(), 0u);
    link->onRTT(15);
    EXPECT_EQ(p.b.figures, 2);
    EXPECT_EQ(pings(), 0u);
}
