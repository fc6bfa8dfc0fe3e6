// The data-network server against libdp's own client side of the server link and its peer
// protocol dialling the system proxy, over loopback.
#include "DpPeer.h"

#include "ASIO/ClientConnection.h"
#include "ASIO/EventLoop.h"
#include "DP/BaseNode.h"
#include "DP/BaseStream.h"
#include "DP/RDataManager.h"
#include "DP/CSHost.h"
#include "DP/CSProtocol.h"
#include "DP/P2PHost.h"
#include "DP/P2PProtocol.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace DataNetTest;

namespace {

// What the client side of the server link hands to its session, recorded.
class ClientHost : public DP::CSHost {
public:
    bool isRunning() override { return true; }
    uint32_t nodeFlags() override { return 0; }
    bool localIPv4(uint32_t& a) override
    {
        a = 0x7F000001;
        return true;
    }
    uint16_t p2pPort() override { return 0; }
    std::string nodeName() override { return "5:libdp"; }
    std::string attribute() override { return {}; }
    void onWelcome(DP::CSProtocol*, uint32_t d, uint32_t k, uint32_t n) override
    {
        did = d;
        key = k;
        net = n;
    }
    void onServerLinkClosed(DP::CSProtocol*) override { closed = true; }
    bool onNodeInfo(const DP::Packets::NodeInfo& p) override
    {
        // Property 3 becomes the key and property 2 the flags, each 0 when the packet lacks it. A
        // later notice for the same node replaces the earlier pair.
        nodes[p.nodeId()] = {p.getUInt32(3, 0), p.getUInt32(2, 0)};
        return true;
    }
    void onCnfJoined(uint32_t id, const std::string&, uint32_t) override { conference = id; }
    bool onCnfLeave(uint32_t, uint32_t) override { return true; }
    void onCnfKicked(uint32_t) override {}
    void onCnfDeclined(const std::string&, const std::string&) override {}
    bool onStrmStarted(const DP::Packets::StrmStarted&) override { return true; }
    Lookup onStrmJoined(const DP::Packets::StrmJoined&) override { return Lookup::Done; }
    bool onStrmStoped(uint32_t, uint32_t) override { return true; }
    bool onStrmInfo(const DP::Packets::StrmInfo&) override { return true; }
    void onStrmDeclined(uint32_t, const std::string&, const std::string&) override {}
    void onN2NInfo(const DP::Packets::N2NInfo&) override {}

    // Zero stands for "not received yet": the first test pumps until did, and later conference, is
    // nonzero.
    uint32_t did = 0, key = 0, net = 0, conference = 0;
    bool closed = false;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> nodes; // did -> (key, flags)
};

// A session as its peer links see it: identity, the nodes the server announced, its streams.
class PeerHost : public DP::P2PHost {
public:
    // The parameters hide the members of the same name, so std::move takes from the by-value
    // parameter. The map is therefore the host's own copy, and nodes announced later do not show
    // up in it.
    PeerHost(uint32_t did, uint32_t key, std::map<uint32_t, std::pair<uint32_t, uint32_t>> nodes)
        : did(did), key(key), nodes(std::move(nodes))
    {}
    bool isRunning() override { return true; }
    uint32_t myDid() override { return did; }
    uint32_t myKey() override { return key; }
    std::string myName() override { return "5:libdp"; }
    // k and f are written only for a known node; on false they keep what the caller put there.
    bool nodeInfo(uint32_t node, uint32_t& k, uint32_t& f) override
    {
        auto it = nodes.find(node);
        if (it == nodes.end()) return false;
        k = it->second.first;
        f = it->second.second;
        return true;
    }
    // Each PeerHost in these tests serves a single peer link, so it can accept that link and call
    // it the current one without keeping a table of links.
    bool acceptHandshake(uint32_t, DP::P2PProtocol*) override { return true; }
    void onLinkSucceeded(uint32_t, DP::P2PProtocol*) override {}
    void onLinkFailed(uint32_t, DP::P2PProtocol*) override {}
    void onLinkClosed(uint32_t, DP::P2PProtocol*) override {}
    bool isCurrentLink(uint32_t, DP::P2PProtocol*) override { return true; }
    void onLinkFigures(uint32_t, DP::P2PProtocol*) override { ++figures; }
    void onLimitsInfo(uint32_t, uint32_t) override {}
    // The name is filled in even when the id does not match, so only the return value tells
    // whether the conference exists.
    bool findConference(uint32_t id, std::string& name) override
    {
        name = "VOIP";
        return id == conference;
    }
    // Both ids must match. While conference is still 0, a lookup with a real conference id gives
    // null even if the stream is in the map.
    RefObj::Ptr<DP::BaseStream> findStream(uint32_t cnf, uint32_t strm) override
    {
        auto it = streams.find(strm);
        return cnf == conference && it != streams.end() ? it->second : nullptr;
    }
    void onNodeData(uint32_t, DP::Packets::P2PNodeData*) override {}
    void onDCNodeData(const char*, uint32_t, const uint8_t*) override {}

    uint32_t did, key;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> nodes;
    uint32_t conference = 0;
    std::map<uint32_t, RefObj::Ptr<DP::BaseStream>> streams;
    int figures = 0;
};

} // namespace

TEST(DataNetLibdpClient, WelcomeJoinAndAProxyLinkThatBothEndsAccept)
{
    Fixture f;
    ASIO::EventLoop loop{false};
    auto& ctx = loop.ioContext();
    ClientHost host;
    auto* cs = new DP::CSProtocol(host);
    auto server = std::make_shared<ASIO::ClientConnection>(loop, cs, "DPServer");
    server->connect("127.0.0.1", f.net->port(), 5);
    // A nonzero did means onWelcome has run. The lookup in the server's node list below needs that
    // id.
    ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return host.did != 0; }));
    EXPECT_TRUE(cs->helloSent());
    // Kept in a local because self is an iterator into it and is read further down.
    const auto nodes = f.net->nodes();
    const auto self = std::find_if(nodes.begin(), nodes.end(), [&](const auto& n) { return n.did == host.did; });
    ASSERT_NE(self, nodes.end());
    // Name and address are what ClientHost supplied, while the key is the one the server handed
    // out in its Welcome; the record has to agree with both.
    EXPECT_EQ(self->name, "5:libdp");
    EXPECT_EQ(self->key, host.key);
    EXPECT_EQ(self->localIPv4, 0x7F000001u);

    cs->send(new DP::Packets::CnfJoin("VOIP_11"));
    const auto proxy = f.net->proxyNode();
    // The join answer and the proxy's node information are separate packets, so both are awaited.
    // The peer host below copies host.nodes, and the proxy must be in it by then.
    ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return host.conference && host.nodes.count(proxy.did); }));
    EXPECT_EQ(host.nodes[proxy.did].first, proxy.key);
    EXPECT_EQ(host.nodes[proxy.did].second, 2u);

    // The peer protocol checks the proxy's welcome against the announced KEY; the proxy checks the
    // hello against the KEY it gave; both then count a round trip.
    PeerHost peer(host.did, host.key, host.nodes);
    auto* link = new DP::P2PProtocol(peer, DP::P2PProtocol::Connecting);
    link->setPeer(proxy.did, proxy.key);
    auto toProxy = std::make_shared<ASIO::ClientConnection>(loop, link, "P2PConnecting");
    toProxy->connect("127.0.0.1", f.net->proxyPort(), 5);
    ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return peer.figures >= 1; }));
    EXPECT_TRUE(link->handshakeDone());

    // Both links are closed before the drain, so work left over from closing can run while host
    // and peer, which the protocols were built on, are still in scope.
    toProxy->close();
    server->close();
    TestSupport::drain(ctx);
}

namespace {

class TestNode : public DP::BaseNode {
public:
    using BaseNode::BaseNode;
    void onUnused() override {}
};

// A stream with the test data manager that keeps nothing of what goes to the server.
class TestStream : public DP::BaseStream {
public:
    using BaseStream::BaseStream;
    DP::RDataManager* createRDM(uint32_t) override { return new DP::RDataManager("RDataReceiver"); }
    // Packets for the server or the seeder are dropped here, so a report about a stream has to
    // come from the test's own Node links.
    void send2Server(DP::Packets::BasePacket* p) override { p->release(); }
    void send2Seeder(DP::Packets::BasePacket* p) override { p->release(); }
    void onGoodStat(int32_t, int32_t) override {}
    void onBadStat(int32_t, int32_t) override {}
};

// A node's peer link to the system proxy on libdp's peer protocol.
struct LibdpLink {
    // Opens the link but does not wait for it: the handshake advances only as the loop runs, so
    // users wait on handshakeDone() before sending stream packets. The proxy's identity is set
    // before connecting.
    std::shared_ptr<ASIO::ClientConnection> connection;
    DP::P2PProtocol* protocol = nullptr;
    LibdpLink(ASIO::EventLoop& loop, PeerHost& host, const DevService::DataNet::NodeRecord& proxy, uint16_t port)
    {
        protocol = new DP::P2PProtocol(host, DP::P2PProtocol::Connecting);
        protocol->setPeer(proxy.did, proxy.key);
        connection = std::make_shared<ASIO::ClientConnection>(loop, protocol, "P2PConnecting");
        connection->connect("127.0.0.1", port, 5);
    }
};

} // namespace

// Each node has two links: a Node speaks to the server, and a libdp protocol with the same did and
// key speaks to the proxy. Data goes from source over la to the proxy, and over lb to viewer.
TEST(DataNetLibdpClient, StreamDataOfALibdpSourceReachesALibdpViewerThroughTheProxy)
{
    Fixture f;
    Node a(f, "1:host"), b(f, "2:viewer");
    const uint32_t cid = a.join("VOIP_12");
    ASSERT_EQ(b.join("VOIP_12"), cid);
    a.link.send(P::StrmStart(cid, 1, "test"));
    auto started = a.link.waitFor(T::StrmStarted);
    ASSERT_TRUE(started);
    const uint32_t sid = started->as<P::StrmStarted>().streamId();
    // The proxy subscribes only after this report; without it the wait for the source's first
    // subscriber would run out.
    a.link.send(P::StrmJoined(sid, cid, a.did, 0, 0, 0)); // the source holds its stream
    const auto proxy = f.net->proxyNode();
    // Stands in for the node information that ClientHost collects in the first test, with the same
    // pair of key and flags.
    const std::map<uint32_t, std::pair<uint32_t, uint32_t>> announced{{proxy.did, {proxy.key, 2}}};

    ASIO::EventLoop loop{false};
    auto& ctx = loop.ioContext();
    PeerHost hostA(a.did, a.key, announced), hostB(b.did, b.key, announced);
    hostA.conference = hostB.conference = cid;
    auto n0 = makeRef<TestNode>(a.did, a.key);
    auto source = makeRef<TestStream>(cid, sid, 1, "test", n0.get());
    auto viewer = makeRef<TestStream>(cid, sid, 1, "test", n0.get());
    source->init();
    viewer->init();
    // Indexes 1 to 3 enter the source before any peer link exists, so the viewer can get them only
    // as stored data. The test drops its own reference after each call.
    for (uint32_t i = 1; i <= 3; ++i) {
        auto* p = new P::P2PStrmData(cid, sid, 4, i, "d", 1);
        source->onSeederData(p);
        p->release();
    }
    // Registered before the links open, since findStream would otherwise give null when the
    // proxy's subscription arrives.
    hostA.streams[sid] = source;
    hostB.streams[sid] = viewer;
    {
        // The inner block destroys both links before the hosts' stream maps are cleared and the
        // hosts themselves go.
        LibdpLink la(loop, hostA, proxy, f.net->proxyPort()), lb(loop, hostB, proxy, f.net->proxyPort());
        // The proxy subscribes at the source; the source's confirmation makes it join at level 1.
        ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return source->subscribers().size() == 1; }));
        // waitFor matches on the type alone, so the report sent by hand above has to be consumed
        // first; a single wait would return before the proxy had joined.
        ASSERT_TRUE(b.link.waitFor(T::StrmJoined)); // the source's report
        ASSERT_TRUE(b.link.waitFor(T::StrmJoined)); // the proxy's
        ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return lb.protocol->handshakeDone(); }));
        // Sent only after the handshake, because the proxy ends a link that brings stream packets
        // earlier.
        lb.protocol->sendSubscribe(cid, sid, 0);
        // Reaching 3 shows that the stored packets came through the proxy; index 4 below then
        // shows that data added after the subscription follows.
        ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return viewer->lastIndex() == 3; }));
        auto* fresh = new P::P2PStrmData(cid, sid, 4, 4, "e", 1);
        source->onSeederData(fresh);
        fresh->release();
        ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return viewer->lastIndex() == 4; }));
        la.connection->close();
        lb.connection->close();
        TestSupport::drain(ctx);
    }
    // The hosts were declared before n0 and so are destroyed after it. Clearing the maps keeps
    // them from holding the streams beyond the test's own reference to the node they were built
    // with.
    hostA.streams.clear();
    hostB.streams.clear();
}
