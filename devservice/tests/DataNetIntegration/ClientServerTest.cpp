// The client-server role of the data-network server, driven over loopback with libdp packets.
#include "DpPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace DataNetTest;

namespace {

bool anyReasonHas(const std::vector<std::string>& reasons, const std::string& text)
{
    return std::any_of(reasons.begin(), reasons.end(), [&](const std::string& r) { return r.find(text) != r.npos; });
}

} // namespace

TEST(DataNetServer, JoinSequenceDescribesEveryMemberAndTheSystemProxy)
{
    Fixture f;
    Node a(f, "1:alpha", 0x0A000005);
    ASSERT_NE(a.did, 0u);
    EXPECT_NE(a.key, 0u);
    EXPECT_EQ(a.net, f.net->settings().defaultNet);
    const auto proxy = f.net->proxyNode();

    a.link.send(P::CnfJoin("VOIP_7"));
    auto joined = a.link.next();
    ASSERT_TRUE(joined && joined->type() == T::CnfJoined);
    EXPECT_STREQ(joined->as<P::CnfJoined>().name(), "VOIP_7");
    const uint32_t cid = joined->as<P::CnfJoined>().conferenceId();
    // The proxy first (lower id), then the joiner itself.
    auto info = a.link.next();
    ASSERT_TRUE(info && info->type() == T::NodeInfo);
    EXPECT_EQ(info->as<P::NodeInfo>().nodeId(), proxy.did);
    EXPECT_EQ(info->as<P::NodeInfo>().getUInt32(2, 0), 2u);
    EXPECT_EQ(info->as<P::NodeInfo>().getUInt32(3, 0), proxy.key);
    EXPECT_EQ(info->as<P::NodeInfo>().getUInt32(6, 0), 0x7F000001u);
    info = a.link.next();
    ASSERT_TRUE(info && info->type() == T::NodeInfo);
    EXPECT_EQ(info->as<P::NodeInfo>().nodeId(), a.did);
    EXPECT_STREQ(info->as<P::NodeInfo>().getCStr(1, ""), "1:alpha");
    // The address the server sees, the announced one and the announced peer port.
    EXPECT_EQ(info->as<P::NodeInfo>().getUInt32(5, 0), 0x7F000001u);
    EXPECT_EQ(info->as<P::NodeInfo>().getUInt32(6, 0), 0x0A000005u);
    P::KVPacket::Iterator port(info->as<P::NodeInfo>());
    uint16_t announcedPort = 0;
    while (port.next())
        if (port.name() == 7) announcedPort = port.getUInt16();
    EXPECT_EQ(announcedPort, 5040);

    Node b(f, "2:beta");
    EXPECT_NE(b.did, a.did);
    EXPECT_NE(b.key, a.key);
    EXPECT_EQ(b.join("VOIP_7"), cid);
    // b learns all three members, a learns b.
    uint32_t seen = 0;
    for (int i = 0; i < 3; ++i) {
        auto n = b.link.next();
        ASSERT_TRUE(n && n->type() == T::NodeInfo);
        seen += n->as<P::NodeInfo>().nodeId();
    }
    EXPECT_EQ(seen, proxy.did + a.did + b.did);
    auto learned = a.link.next();
    ASSERT_TRUE(learned && learned->type() == T::NodeInfo);
    EXPECT_EQ(learned->as<P::NodeInfo>().nodeId(), b.did);
    EXPECT_EQ(learned->as<P::NodeInfo>().conferenceId(), cid);
}

TEST(DataNetServer, StreamsStartReportJoinsReachLateJoinersAndStopOnlyByTheirSource)
{
    Fixture f;
    Node a(f, "1:host"), b(f, "2:viewer");
    const uint32_t cid = a.join("VOIP_1");
    ASSERT_EQ(b.join("VOIP_1"), cid);
    a.link.send(P::StrmStart(cid, 3, "4711"));
    auto started = a.link.waitFor(T::StrmStarted);
    ASSERT_TRUE(started);
    const auto& s = started->as<P::StrmStarted>();
    EXPECT_EQ(s.conferenceId(), cid);
    EXPECT_EQ(s.streamType(), 3u);
    EXPECT_EQ(s.n0(), a.did);
    EXPECT_STREQ(s.name(), "4711");
    const uint32_t sid = s.streamId();
    auto atB = b.link.waitFor(T::StrmStarted);
    ASSERT_TRUE(atB);
    EXPECT_EQ(atB->as<P::StrmStarted>().streamId(), sid);

    // A join reported with ln 0 is the reporter's own.
    b.link.send(P::StrmJoined(sid, cid, a.did, 0, 1, 12));
    for (DpPeer* l : {&a.link, &b.link}) {
        auto j = l->waitFor(T::StrmJoined);
        ASSERT_TRUE(j);
        EXPECT_EQ(j->as<P::StrmJoined>().ln(), b.did);
        EXPECT_EQ(j->as<P::StrmJoined>().sn(), a.did);
        EXPECT_EQ(j->as<P::StrmJoined>().delay(), 12u);
    }

    Node c(f, "3:late");
    ASSERT_EQ(c.join("VOIP_1"), cid);
    auto info = c.link.waitFor(T::StrmInfo);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->as<P::StrmInfo>().streamId(), sid);
    EXPECT_EQ(info->as<P::StrmInfo>().n0(), a.did);
    EXPECT_STREQ(info->as<P::StrmInfo>().name(), "4711");
    bool hasB = false;
    P::KVPacket::Iterator it(info->as<P::StrmInfo>());
    while (it.next())
        if (it.name() == 9 && it.getSNMEntry().ln == b.did) hasB = it.getSNMEntry().sn == a.did;
    EXPECT_TRUE(hasB);

    a.link.send(P::StrmStoped(cid, sid));
    for (DpPeer* l : {&a.link, &b.link, &c.link}) {
        auto stopped = l->waitFor(T::StrmStoped);
        ASSERT_TRUE(stopped);
        EXPECT_EQ(stopped->as<P::StrmStoped>().streamId(), sid);
    }

    // Stopping another node's stream ends the link.
    a.link.send(P::StrmStart(cid, 3, "again"));
    auto again = b.link.waitFor(T::StrmStarted);
    ASSERT_TRUE(again);
    b.link.send(P::StrmStoped(cid, again->as<P::StrmStarted>().streamId()));
    EXPECT_TRUE(b.link.ended());
    EXPECT_TRUE(anyReasonHas(f.net->closeReasons(), "StrmStoped for a stream of another node"));
}

TEST(DataNetServer, EachDeclineKnobAnswersWithItsReason)
{
    Fixture f;
    f.net->declineHellos("too many nodes");
    {
        DpPeer l(f.net->port());
        ASSERT_TRUE(l.waitFor(T::Ready));
        l.send(P::Hello(0, 0x7F000001, 0));
        auto d = l.next();
        ASSERT_TRUE(d && d->type() == T::HelloDeclined);
        EXPECT_STREQ(d->as<P::HelloDeclined>().reason(), "too many nodes");
        EXPECT_TRUE(l.ended());
    }
    Node a(f, "1:a");
    ASSERT_NE(a.did, 0u);
    f.net->declineJoins("conference closed");
    a.link.send(P::CnfJoin("VOIP_2"));
    auto cd = a.link.next();
    ASSERT_TRUE(cd && cd->type() == T::CnfDeclined);
    EXPECT_STREQ(cd->as<P::CnfDeclined>().name(), "VOIP_2");
    EXPECT_STREQ(cd->as<P::CnfDeclined>().reason(), "conference closed");
    const uint32_t cid = a.join("VOIP_2");
    ASSERT_NE(cid, 0u);
    f.net->declineStreams("no streams now");
    a.link.send(P::StrmStart(cid, 3, "s"));
    auto sd = a.link.waitFor(T::StrmDeclined);
    ASSERT_TRUE(sd);
    EXPECT_EQ(sd->as<P::StrmDeclined>().conferenceId(), cid);
    EXPECT_STREQ(sd->as<P::StrmDeclined>().name(), "s");
    EXPECT_STREQ(sd->as<P::StrmDeclined>().reason(), "no streams now");
    // The knob was for one start only.
    a.link.send(P::StrmStart(cid, 3, "s"));
    EXPECT_TRUE(a.link.waitFor(T::StrmStarted));
}

TEST(DataNetServer, KickLeaveAndByeRemoveTheNodeForTheOthers)
{
    Fixture f;
    Node a(f, "1:a"), b(f, "2:b"), c(f, "3:c");
    const uint32_t cid = a.join("VOIP_3");
    ASSERT_EQ(b.join("VOIP_3"), cid);
    ASSERT_EQ(c.join("VOIP_3"), cid);
    a.link.send(P::StrmStart(cid, 3, "a's"));
    ASSERT_TRUE(c.link.waitFor(T::StrmStarted));

    f.net->kick(cid, a.did);
    auto kicked = a.link.waitFor(T::CnfKicked);
    ASSERT_TRUE(kicked);
    EXPECT_EQ(kicked->as<P::CnfKicked>().conferenceId(), cid);
    // The kicked node's stream stops, then it leaves.
    ASSERT_TRUE(c.link.waitFor(T::StrmStoped));
    auto left = c.link.waitFor(T::CnfLeave);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->as<P::CnfLeave>().nodeId(), a.did);

    b.link.send(P::CnfLeave(cid, b.did));
    ASSERT_TRUE(b.link.waitFor(T::CnfKicked));
    left = c.link.waitFor(T::CnfLeave);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->as<P::CnfLeave>().nodeId(), b.did);

    // Leaving in another node's name ends the link.
    b.link.send(P::CnfLeave(cid, c.did));
    EXPECT_TRUE(b.link.ended());

    Node d(f, "4:d");
    ASSERT_EQ(d.join("VOIP_3"), cid);
    c.link.send(*P::StaticPacket::bye());
    EXPECT_TRUE(c.link.ended());
    left = d.link.waitFor(T::CnfLeave);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->as<P::CnfLeave>().nodeId(), c.did);
}

TEST(DataNetServer, MalformedFramesEndTheConnectionWithTheirMessage)
{
    auto frame = [](uint32_t length, uint32_t type, const std::string& body = {}) {
        std::string s(8, '\0');
        std::memcpy(&s[0], &length, 4);
        std::memcpy(&s[4], &type, 4);
        return s + body;
    };
    struct Case {
        const char* what;
        bool afterHello;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"shorter than its header", false, frame(4, T::KeepAlive), "frame length 4"},
        {"past the frame limit", false, frame(0x80001, T::Hello), "frame length 524289"},
        {"unknown type", false, frame(8, 0x7777), "Can't create packet with size 8 and type 30583"},
        {"keep-alive with a body", false, frame(12, T::KeepAlive, std::string(4, '\0')),
         "Size of created packet is 8 (type 0x00000001) but requested 12"},
        // Only a server takes Connect (from a client that reached it directly): its body is fixed.
        {"connect with a cut body", false, frame(8 + 4, T::Connect, std::string(4, '\0')),
         "Size of created packet is 14 (type 0x00000a02) but requested 12"},
        {"join without its 0", true, frame(11, T::CnfJoin, "abc"), "last byte must be 0x00"},
        {"hello with a cut entry", false,
         frame(8 + 24 + 3, T::Hello, std::string(24, '\0') + std::string("\x01\x00\x00", 3)), "remain size is 3"},
        {"join before hello", false, frame(10, T::CnfJoin, std::string("a\0", 2)), "before Hello"},
        {"second hello", true, frame(8 + 24, T::Hello, std::string(24, '\0')), "second Hello"},
        {"a packet only the server sends", true, frame(8 + 12, T::Welcome, std::string(12, '\0')),
         "Unknown how to apply packet 5"},
    };
    Fixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.afterHello) {
            Node n(f, "9:m");
            ASSERT_NE(n.did, 0u);
            n.link.sendRaw(c.bytes);
            EXPECT_TRUE(n.link.ended());
        } else {
            DpPeer l(f.net->port());
            ASSERT_TRUE(l.waitFor(T::Ready));
            l.sendRaw(c.bytes);
            EXPECT_TRUE(l.ended());
        }
        EXPECT_TRUE(anyReasonHas(f.net->closeReasons(), c.message)) << f.net->closeReasons().back();
    }
}

TEST(DataNetServer, StartTlsSwitchesTheLinkBeforeReady)
{
    DevService::DataNet::Settings s;
    s.startTlsWindow = 60s; // only StartTLS can bring Ready here
    Fixture f(s);
    DpPeer l(f.net->port());
    ASSERT_TRUE(l.startTls(f.host.certs().caCertPath()));
    ASSERT_TRUE(l.waitFor(T::Ready));
    P::Hello hello(0, 0x7F000001, 0);
    hello.addCStr(1, "1:secure");
    l.send(hello);
    auto welcome = l.next();
    ASSERT_TRUE(welcome && welcome->type() == T::Welcome);
    EXPECT_NE(welcome->as<P::Welcome>().did(), 0u);
}

TEST(DataNetServer, StartTlsAfterReadyEndsTheLink)
{
    Fixture f;
    DpPeer l(f.net->port());
    ASSERT_TRUE(l.waitFor(T::Ready));
    l.send(P::StartTLS());
    EXPECT_TRUE(l.ended());
    EXPECT_TRUE(anyReasonHas(f.net->closeReasons(), "StartTLS after Ready"));
}

TEST(DataNetServer, DelayKnobHoldsFramesBackInOrder)
{
    Fixture f;
    Node a(f, "1:a");
    ASSERT_NE(a.did, 0u);
    f.net->setDelay(300ms);
    const auto sent = std::chrono::steady_clock::now();
    a.link.send(P::CnfJoin("VOIP_d"));
    auto joined = a.link.next();
    ASSERT_TRUE(joined && joined->type() == T::CnfJoined);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 300ms);
    auto info = a.link.next();
    ASSERT_TRUE(info && info->type() == T::NodeInfo);
}

TEST(DataNetServer, RawBytesKnobReachesTheNodeAsWritten)
{
    Fixture f;
    Node a(f, "1:a");
    ASSERT_NE(a.did, 0u);
    const std::string bad("\x0c\x00\x00\x00\x01\x00\x00\x00\xff\xff\xff\xff", 12);
    f.net->sendRaw(a.did, bad);
    auto frame = a.link.next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->bytes, bad);
    EXPECT_FALSE(frame->packet); // a keep-alive of 12 bytes is no packet
}

TEST(DataNetServer, ConnectToTheServerItselfIsTaken)
{
    Fixture f;
    DpPeer l(f.net->port());
    ASSERT_TRUE(l.waitFor(T::Ready));
    l.send(P::Connect(0x7F000001, f.net->port()));
    P::Hello hello(0, 0x7F000001, 0);
    hello.addCStr(1, "1:direct");
    l.send(hello);
    EXPECT_TRUE(l.waitFor(T::Welcome));
}

TEST(DataNetServer, NetworkKnobGroupsNodesByName)
{
    Fixture f;
    f.net->setNetwork("7:", 0x0B000001);
    Node a(f, "7:office"), b(f, "8:home");
    EXPECT_EQ(a.net, 0x0B000001u);
    EXPECT_EQ(b.net, f.net->settings().defaultNet);
}

TEST(DataNetServer, QuietLinksGetKeepAlivesAndSilentPeersTimeOut)
{
    auto s = Fixture::plain();
    s.limits.keepAlive = 50ms;
    s.limits.receive = 400ms;
    Fixture f(s);
    // The peer never says a word (no hello, which could come after the receive limit on a busy
    // machine): the server's own timers give the keep-alive, then the end.
    DpPeer a(f.net->port());
    ASSERT_TRUE(a.waitFor(T::Ready));
    EXPECT_TRUE(a.waitFor(T::KeepAlive));
    EXPECT_TRUE(a.ended());
    EXPECT_TRUE(anyReasonHas(f.net->closeReasons(), "IO Timeout"));
}

TEST(DataNetServer, ASendQueuePastItsBoundEndsTheLink)
{
    auto s = Fixture::plain();
    s.limits.queuedBytes = 64;
    Fixture f(s);
    Node a(f, "1:a");
    ASSERT_NE(a.did, 0u);
    // Held back by the delay, the join's answers pile up past 64 bytes.
    f.net->setDelay(10s);
    a.link.send(P::CnfJoin("VOIP_q"));
    EXPECT_TRUE(a.link.ended());
    EXPECT_TRUE(anyReasonHas(f.net->closeReasons(), "send queue overflow"));
}

// Conferences are the SBC's rooms' alone: a name nobody opened is declined like a closed one, and
// a stranger cannot make a room's conference before its call does.
TEST(DataNetServer, WithOpenOnlyANodeJoinsOnlyAnOpenedConference)
{
    auto s = Fixture::plain();
    s.openOnly = true;
    Fixture f(s);
    Node a(f, "1:a"), b(f, "2:b");
    auto declined = [](Node& n, const std::string& name) {
        n.link.send(P::CnfJoin(name));
        auto d = n.link.waitFor(T::CnfDeclined);
        return d ? std::string(d->as<P::CnfDeclined>().reason()) : std::string("(no decline)");
    };
    EXPECT_EQ(declined(a, "VOIP_7001"), "no such conference"); // never opened: none is made
    EXPECT_TRUE(f.net->conferences().empty());
    f.net->openConference("VOIP_7001", true);
    const uint32_t cid = a.join("VOIP_7001");
    ASSERT_NE(cid, 0u);
    EXPECT_EQ(b.join("VOIP_7001"), cid);
    f.net->openConference("VOIP_7001", false);
    Node c(f, "3:c");
    EXPECT_EQ(declined(c, "VOIP_7001"), "no such conference"); // closed
    ASSERT_EQ(f.net->conferences().size(), 1u);
    EXPECT_EQ(f.net->conferences()[0].members.size(), 3u); // the proxy, a and b
}

// A member's KEY, its proof to the system proxy and to the peers it links to, reaches only itself
// and the members of its network (which link to it directly); everyone learns the proxy's.
TEST(DataNetServer, AMembersKeyReachesOnlyItselfAndTheMembersOfItsNetwork)
{
    Fixture f;
    f.net->setNetwork("9:", 0x0B000001);
    Node a(f, "1:a"), b(f, "2:b"), c(f, "9:c");
    const auto proxy = f.net->proxyNode();
    const uint32_t cid = a.join("VOIP_k");
    ASSERT_EQ(b.join("VOIP_k"), cid);
    ASSERT_EQ(c.join("VOIP_k"), cid);
    // What c's join told: each member's id and key entry (0: none).
    std::map<uint32_t, uint32_t> toC;
    for (int i = 0; i < 4; ++i) {
        auto n = c.link.waitFor(T::NodeInfo);
        ASSERT_TRUE(n);
        toC[n->as<P::NodeInfo>().nodeId()] = n->as<P::NodeInfo>().getUInt32(3, 0);
    }
    EXPECT_EQ(toC, (std::map<uint32_t, uint32_t>{{proxy.did, proxy.key}, {a.did, 0}, {b.did, 0}, {c.did, c.key}}));
    // a hears of b with its key (one network) and of c without.
    std::map<uint32_t, uint32_t> toA;
    for (int i = 0; i < 4; ++i) {
        auto n = a.link.waitFor(T::NodeInfo);
        ASSERT_TRUE(n);
        toA[n->as<P::NodeInfo>().nodeId()] = n->as<P::NodeInfo>().getUInt32(3, 0);
    }
    EXPECT_EQ(toA, (std::map<uint32_t, uint32_t>{{proxy.did, proxy.key}, {a.did, a.key}, {b.did, b.key}, {c.did, 0}}));
}

TEST(DataNetServer, WithNetworksOfTheirOwnAMembersKeyReachesOnlyItselfAndTheProxy)
{
    auto s = Fixture::plain();
    s.ownNetworks = true;
    Fixture f(s);
    Node a(f, "1:a"), b(f, "2:b");
    EXPECT_NE(a.net, b.net);
    const auto proxy = f.net->proxyNode();
    const uint32_t cid = a.join("VOIP_k");
    ASSERT_EQ(b.join("VOIP_k"), cid);
    std::map<uint32_t, uint32_t> toB;
    for (int i = 0; i < 3; ++i) {
        auto n = b.link.waitFor(T::NodeInfo);
        ASSERT_TRUE(n);
        toB[n->as<P::NodeInfo>().nodeId()] = n->as<P::NodeInfo>().getUInt32(3, 0);
    }
    EXPECT_EQ(toB, (std::map<uint32_t, uint32_t>{{proxy.did, proxy.key}, {a.did, 0}, {b.did, b.key}}));
    auto toA = a.link.waitFor(T::NodeInfo);
    while (toA && toA->as<P::NodeInfo>().nodeId() != b.did) toA = a.link.waitFor(T::NodeInfo);
    ASSERT_TRUE(toA);
    EXPECT_EQ(toA->as<P::NodeInfo>().getUInt32(3, 0), 0u);
}

TEST(DataNetServer, ACallSessionThatLeftItsRoomLeavesTheConference)
{
    Fixture f;
    Node a(f, "1001:host"), b(f, "1002:viewer");
    const uint32_t cid = a.join("VOIP_7");
    ASSERT_EQ(b.join("VOIP_7"), cid);
    f.net->sessionLeft("VOIP_7", 1002);
    EXPECT_TRUE(b.link.waitFor(T::CnfKicked));
    auto left = a.link.waitFor(T::CnfLeave);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->as<P::CnfLeave>().nodeId(), b.did);
    for (const auto& cnf : f.net->conferences()) {
        if (cnf.id == cid) EXPECT_EQ(cnf.members.count(b.did), 0u);
    }
    // Another session's number that merely starts alike stays.
    Node c(f, "100:other");
    ASSERT_EQ(c.join("VOIP_7"), cid);
    f.net->sessionLeft("VOIP_7", 10);
    for (const auto& cnf : f.net->conferences()) {
        if (cnf.id == cid) EXPECT_EQ(cnf.members.count(c.did), 1u);
    }
}
