// The system proxy of the data-network server: handshake checks, subscriptions, relayed stream
// data, reliable data to the source and the proxy's knobs.
#include "DpPeer.h"

#include "DevService/CertFingerprint.h"

#include <gtest/gtest.h>

using namespace DataNetTest;

namespace {

// A node's peer link to the system proxy, handshaken.
struct ProxyLink {
    DpPeer link;
    bool welcomed = false;
    ProxyLink(Fixture& f, const Node& n) : link(f.net->proxyPort(), &P::makeP2PPacket)
    {
        const auto proxy = f.net->proxyNode();
        link.send(P::P2PHello(proxy.did, proxy.key, n.did, n.key));
        auto w = link.next();
        welcomed = w && w->type() == T::P2PWelcome && w->as<P::P2PWelcome>().dstDid() == n.did &&
                   w->as<P::P2PWelcome>().dstKey() == n.key && w->as<P::P2PWelcome>().srcDid() == proxy.did;
        link.send(*P::StaticPacket::ready());
    }
};

// Host a and viewer b in one conference, a's stream started and the proxy subscribed to it.
struct Relay {
    Fixture f;
    Node a{f, "1:host"}, b{f, "2:viewer"};
    uint32_t cid = 0, sid = 0;
    std::unique_ptr<ProxyLink> pa, pb;
    Relay()
    {
        cid = a.join("VOIP_9");
        b.join("VOIP_9");
        a.link.send(P::StrmStart(cid, 3, "1"));
        auto started = a.link.waitFor(T::StrmStarted);
        if (started) sid = started->as<P::StrmStarted>().streamId();
        a.link.send(P::StrmJoined(sid, cid, a.did, 0, 0, 0)); // the source holds its stream
        pa = std::make_unique<ProxyLink>(f, a);
        pb = std::make_unique<ProxyLink>(f, b);
    }
    // The proxy's subscription at the host, confirmed: it joins at level 1.
    bool proxyJoined()
    {
        auto sub = pa->link.waitFor(T::P2PStrmSubscribe);
        if (!sub || sub->as<P::P2PStrmSubscribe>().streamId() != sid) return false;
        pa->link.send(P::P2PStrmSubscribed(cid, sid, 1, 0, 5));
        auto joined = b.link.waitFor(T::StrmJoined);
        if (joined && joined->as<P::StrmJoined>().ln() == a.did) joined = b.link.waitFor(T::StrmJoined);
        return joined && joined->as<P::StrmJoined>().ln() == f.net->proxyNode().did &&
               joined->as<P::StrmJoined>().sn() == a.did && joined->as<P::StrmJoined>().level() == 1;
    }
    P::P2PStrmData data(uint32_t index, const std::string& payload)
    {
        return P::P2PStrmData(cid, sid, 1, index, payload.data(), static_cast<uint32_t>(payload.size()));
    }
    // The viewer subscribes at the proxy.
    bool viewerSubscribed()
    {
        pb->link.send(P::P2PStrmSubscribe(cid, sid, 0));
        return pb->link.waitFor(T::P2PStrmSubscribed).has_value();
    }
    // A third node joins the conference and subscribes at the proxy; null when a step fails.
    struct Late {
        explicit Late(Fixture& f) : node(f, "3:late") {}
        Node node;
        std::unique_ptr<ProxyLink> proxy;
    };
    std::unique_ptr<Late> lateSubscriber()
    {
        auto late = std::make_unique<Late>(f);
        if (late->node.join("VOIP_9") != cid) return nullptr;
        late->proxy = std::make_unique<ProxyLink>(f, late->node);
        if (!late->proxy->welcomed) return nullptr;
        late->proxy->link.send(P::P2PStrmSubscribe(cid, sid, 0));
        return late->proxy->link.waitFor(T::P2PStrmSubscribed) ? std::move(late) : nullptr;
    }
};

// The next stream data on link carry the indexes first to last, in order.
::testing::AssertionResult indexes(DpPeer& link, uint32_t first, uint32_t last)
{
    for (uint32_t i = first; i <= last; ++i) {
        auto got = link.waitFor(T::P2PStrmData);
        if (!got) return ::testing::AssertionFailure() << "no data with index " << i;
        if (got->as<P::P2PStrmData>().index() != i)
            return ::testing::AssertionFailure() << "index " << got->as<P::P2PStrmData>().index() << " for " << i;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(DataNetSystemProxy, RelaysStreamDataFromTheSourceToSubscribers)
{
    Relay r;
    ASSERT_TRUE(r.pa->welcomed);
    ASSERT_TRUE(r.pb->welcomed);
    ASSERT_TRUE(r.proxyJoined());
    r.pb->link.send(P::P2PStrmSubscribe(r.cid, r.sid, 0));
    auto subscribed = r.pb->link.waitFor(T::P2PStrmSubscribed);
    ASSERT_TRUE(subscribed);
    EXPECT_EQ(subscribed->as<P::P2PStrmSubscribed>().level(), 1);

    const auto first = r.data(1, "first picture");
    const auto second = r.data(2, "second");
    r.pa->link.send(first);
    r.pa->link.send(second);
    auto got = r.pb->link.waitFor(T::P2PStrmData);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, std::string(reinterpret_cast<const char*>(first.data()), first.size()));
    got = r.pb->link.waitFor(T::P2PStrmData);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->as<P::P2PStrmData>().index(), 2u);

    // Data from a node that is not the stream's source is refused with an unsubscribe.
    r.pb->link.send(r.data(3, "forged"));
    EXPECT_TRUE(r.pb->link.waitFor(T::P2PStrmUnSubscribe));
}

TEST(DataNetSystemProxy, SubscribesOnceTheSourceLinksAfterTheStreamStarted)
{
    Fixture f;
    Node a(f, "1:host");
    const uint32_t cid = a.join("VOIP_4");
    a.link.send(P::StrmStart(cid, 3, "1"));
    auto started = a.link.waitFor(T::StrmStarted);
    ASSERT_TRUE(started);
    const uint32_t sid = started->as<P::StrmStarted>().streamId();
    a.link.send(P::StrmJoined(sid, cid, a.did, 0, 0, 0));
    ProxyLink pa(f, a);
    ASSERT_TRUE(pa.welcomed);
    auto sub = pa.link.waitFor(T::P2PStrmSubscribe);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->as<P::P2PStrmSubscribe>().streamId(), sid);
}

// The source learns of its stream from the server's notice, on another link than the proxy's
// subscription: the proxy waits for the source's own report of the stream before subscribing.
TEST(DataNetSystemProxy, SubscribesOnlyOnceTheSourceReportsItsStream)
{
    Fixture f;
    Node a(f, "1:host");
    const uint32_t cid = a.join("VOIP_4");
    ProxyLink pa(f, a);
    ASSERT_TRUE(pa.welcomed);
    a.link.send(P::StrmStart(cid, 3, "1"));
    auto started = a.link.waitFor(T::StrmStarted);
    ASSERT_TRUE(started);
    const uint32_t sid = started->as<P::StrmStarted>().streamId();
    // The stream is known to the proxy now; a Pong on the peer link comes after anything it sent.
    pa.link.send(P::Ping(1));
    for (;;) {
        auto frame = pa.link.next();
        ASSERT_TRUE(frame);
        ASSERT_NE(frame->type(), T::P2PStrmSubscribe);
        if (frame->type() == T::Pong) break;
    }
    a.link.send(P::StrmJoined(sid, cid, a.did, 0, 0, 0));
    auto sub = pa.link.waitFor(T::P2PStrmSubscribe);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->as<P::P2PStrmSubscribe>().streamId(), sid);
}

TEST(DataNetSystemProxy, CarriesReliableDataToTheSourceAndItsAcknowledgementBack)
{
    Relay r;
    ASSERT_TRUE(r.proxyJoined());
    for (uint32_t seq = 1; seq <= 3; ++seq) {
        const std::string item = "item " + std::to_string(seq);
        P::P2PStrmRData rd(7, 42, item.data(), static_cast<uint32_t>(item.size()));
        rd.setRoute(r.cid, r.sid, r.b.did);
        rd.setSeqIndex(seq);
        r.pb->link.send(rd);
    }
    for (uint32_t seq = 1; seq <= 3; ++seq) {
        auto got = r.pa->link.waitFor(T::P2PStrmRData);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->as<P::P2PStrmRData>().seqIndex(), seq);
        EXPECT_EQ(got->as<P::P2PStrmRData>().sender(), r.b.did);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(got->as<P::P2PStrmRData>().payload()),
                              got->as<P::P2PStrmRData>().payloadSize()),
                  "item " + std::to_string(seq));
    }
    r.pa->link.send(P::P2PStrmRDataAck(r.cid, r.sid, r.b.did, 3));
    auto ack = r.pb->link.waitFor(T::P2PStrmRDataAck);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->as<P::P2PStrmRDataAck>().index(), 3u);

    // Reliable data in another node's name ends the link.
    P::P2PStrmRData forged(7, 42, "x", 1);
    forged.setRoute(r.cid, r.sid, r.a.did);
    forged.setSeqIndex(4);
    r.pb->link.send(forged);
    EXPECT_TRUE(r.pb->link.ended());
}

TEST(DataNetSystemProxy, HandshakeChecksDidAndKeyBothWays)
{
    Fixture f;
    Node a(f, "1:a"), b(f, "2:b");
    const auto proxy = f.net->proxyNode();
    struct Case {
        const char* what;
        uint32_t dstDid, dstKey, srcDid, srcKey;
    } cases[] = {
        {"wrong proxy key", proxy.did, proxy.key ^ 1, a.did, a.key},
        {"another node's id as the proxy", b.did, proxy.key, a.did, a.key},
        {"the sender's key wrong", proxy.did, proxy.key, a.did, a.key ^ 1},
        {"an unknown sender", proxy.did, proxy.key, 999999, 1},
        {"the proxy as sender", proxy.did, proxy.key, proxy.did, proxy.key},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DpPeer l(f.net->proxyPort(), &P::makeP2PPacket);
        l.send(P::P2PHello(c.dstDid, c.dstKey, c.srcDid, c.srcKey));
        EXPECT_TRUE(l.ended());
    }
    // Stream packets before the handshake end the link too.
    DpPeer l(f.net->proxyPort(), &P::makeP2PPacket);
    l.send(P::P2PStrmSubscribe(1, 1, 0));
    EXPECT_TRUE(l.ended());
}

TEST(DataNetSystemProxy, BudgetZeroDeclinesWithReasonTwoAndLimitsInfoAnnouncesRecovery)
{
    Relay r;
    ASSERT_TRUE(r.proxyJoined());
    r.f.net->setProxyBudget(0);
    r.pb->link.send(P::P2PStrmSubscribe(r.cid, r.sid, 0));
    auto declined = r.pb->link.waitFor(T::P2PStrmDecline);
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->as<P::P2PStrmDecline>().reason(), 2u);
    r.f.net->setProxyBudget(4);
    auto limits = r.pb->link.waitFor(T::P2PLimitsInfo);
    ASSERT_TRUE(limits);
    EXPECT_EQ(limits->as<P::P2PLimitsInfo>().limit(), 4u);
    r.pb->link.send(P::P2PStrmSubscribe(r.cid, r.sid, 0));
    EXPECT_TRUE(r.pb->link.waitFor(T::P2PStrmSubscribed));
    // A node outside the conference is served nothing.
    Node c(r.f, "3:outsider");
    ProxyLink pc(r.f, c);
    ASSERT_TRUE(pc.welcomed);
    pc.link.send(P::P2PStrmSubscribe(r.cid, r.sid, 0));
    declined = pc.link.waitFor(T::P2PStrmDecline);
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->as<P::P2PStrmDecline>().reason(), 3u);
    // An unknown stream is declined as closed.
    r.pb->link.send(P::P2PStrmSubscribe(r.cid, r.sid + 100, 0));
    declined = r.pb->link.waitFor(T::P2PStrmDecline);
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->as<P::P2PStrmDecline>().reason(), 3u);
}

TEST(DataNetSystemProxy, DropKnobLosesTheNextStreamData)
{
    Relay r;
    ASSERT_TRUE(r.proxyJoined());
    r.pb->link.send(P::P2PStrmSubscribe(r.cid, r.sid, 0));
    ASSERT_TRUE(r.pb->link.waitFor(T::P2PStrmSubscribed));
    r.f.net->dropStreamData(1);
    r.pa->link.send(r.data(1, "lost"));
    r.pa->link.send(r.data(2, "kept"));
    auto got = r.pb->link.waitFor(T::P2PStrmData);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->as<P::P2PStrmData>().index(), 2u);
}

TEST(DataNetSystemProxy, MalformedFramesOnAPeerLinkEndIt)
{
    Relay r;
    ASSERT_TRUE(r.pb->welcomed);
    // P2PStrmData shorter than its fixed part.
    std::string bad(16, '\0');
    const uint32_t length = 16, type = T::P2PStrmData;
    std::memcpy(&bad[0], &length, 4);
    std::memcpy(&bad[4], &type, 4);
    r.pb->link.sendRaw(bad);
    EXPECT_TRUE(r.pb->link.ended());
    // The node's client link stays.
    r.b.link.send(P::Ping(5));
    EXPECT_TRUE(r.b.link.waitFor(T::Pong));
}

TEST(DataNetSystemProxy, ANodeThatChecksItsCertificateSwitchesToTlsBeforeItsHello)
{
    Fixture f;
    Node n{f, "1:secure"};
    ASSERT_NE(n.join("VOIP_9"), 0u);
    // The proxy's node information names the certificate its peer port shows.
    auto info = n.link.waitFor(T::NodeInfo);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->as<P::NodeInfo>().nodeId(), f.net->proxyNode().did);
    const std::string pin = DevService::certificateSha1(f.host.certs().serverCertPath());
    ASSERT_EQ(pin.size(), 40u);
    EXPECT_EQ(info->as<P::NodeInfo>().getCStr(15, ""), pin);

    const auto proxy = f.net->proxyNode();
    DpPeer secure(f.net->proxyPort(), &P::makeP2PPacket);
    ASSERT_TRUE(secure.startTls(f.host.certs().caCertPath()));
    secure.send(P::P2PHello(proxy.did, proxy.key, n.did, n.key));
    auto welcome = secure.next();
    ASSERT_TRUE(welcome && welcome->type() == T::P2PWelcome);
    EXPECT_EQ(welcome->as<P::P2PWelcome>().dstDid(), n.did);
    // Once handshaken, a link cannot switch any more.
    secure.send(P::StartTLS());
    EXPECT_TRUE(secure.ended());
    bool named = false;
    for (const std::string& reason : f.net->closeReasons())
        named = named || reason.find("StartTLS after P2PHello") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(DataNetSystemProxy, APeerLinkEndsWithItsNodesServerLink)
{
    Relay r;
    ASSERT_TRUE(r.pa->welcomed);
    r.a.link.send(*P::StaticPacket::bye());
    EXPECT_TRUE(r.pa->link.ended());
    EXPECT_TRUE(r.b.link.waitFor(T::CnfLeave));
}

TEST(DataNetSystemProxy, ALateSubscriberGetsTheSourcesStoredStateAndOthersNoRepeats)
{
    Relay r;
    ASSERT_TRUE(r.proxyJoined());
    ASSERT_TRUE(r.viewerSubscribed());
    r.pa->link.send(r.data(1, "meta"));
    r.pa->link.send(r.data(2, "blocks"));
    EXPECT_TRUE(indexes(r.pb->link, 1, 2));

    auto late = r.lateSubscriber();
    ASSERT_TRUE(late);
    // The proxy asks the source for a fresh subscription; the source sends its state, then new data.
    ASSERT_TRUE(r.pa->link.waitFor(T::P2PStrmUnSubscribe));
    auto again = r.pa->link.waitFor(T::P2PStrmSubscribe);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->as<P::P2PStrmSubscribe>().fromIndex(), 0u);
    r.pa->link.send(P::P2PStrmSubscribed(r.cid, r.sid, 1, 0, 5));
    r.pa->link.send(r.data(1, "meta"));
    r.pa->link.send(r.data(2, "blocks"));
    r.pa->link.send(r.data(3, "new"));
    EXPECT_TRUE(indexes(late->proxy->link, 1, 3));
    EXPECT_TRUE(indexes(r.pb->link, 3, 3));
}

// The source's data still on its way when the proxy asks for a fresh subscription reaches the
// subscribers it had, never the late one: that one would skip the state that follows.
TEST(DataNetSystemProxy, DataSentBeforeTheFreshSubscriptionIsConfirmedSkipsTheLateSubscriber)
{
    Relay r;
    ASSERT_TRUE(r.proxyJoined());
    ASSERT_TRUE(r.viewerSubscribed());
    r.pa->link.send(r.data(1, "meta"));
    ASSERT_TRUE(indexes(r.pb->link, 1, 1));

    auto late = r.lateSubscriber();
    ASSERT_TRUE(late);
    ASSERT_TRUE(r.pa->link.waitFor(T::P2PStrmUnSubscribe));
    ASSERT_TRUE(r.pa->link.waitFor(T::P2PStrmSubscribe));
    // Sent before the source read the proxy's new subscription.
    r.pa->link.send(r.data(2, "blocks"));
    ASSERT_TRUE(indexes(r.pb->link, 2, 2));
    r.pa->link.send(P::P2PStrmSubscribed(r.cid, r.sid, 1, 0, 5));
    for (uint32_t i = 1; i <= 3; ++i) r.pa->link.send(r.data(i, "state " + std::to_string(i)));
    EXPECT_TRUE(indexes(late->proxy->link, 1, 3));
    EXPECT_TRUE(indexes(r.pb->link, 3, 3));
}

namespace {

TEST(DataNetSystemProxy, AHelloInTheNameOfANodeWithALinkIsRefusedAndTheNodeKeepsItsLink)
{
    Relay r;
    ASSERT_TRUE(r.proxyJoined());
    ASSERT_TRUE(r.viewerSubscribed());
    const auto proxy = r.f.net->proxyNode();
    DpPeer forged(r.f.net->proxyPort(), &P::makeP2PPacket);
    forged.send(P::P2PHello(proxy.did, proxy.key, r.a.did, r.a.key));
    EXPECT_TRUE(forged.ended());
    // The source's own link still carries its stream to the viewer; nothing comes from the forger.
    r.pa->link.send(r.data(1, "own"));
    EXPECT_TRUE(indexes(r.pb->link, 1, 1));
}

} // namespace
