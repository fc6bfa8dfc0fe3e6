// The direct peer path: candidates, the channel-choice margins, probing between two ends on
// loopback, what the path refuses, and two streams leaving the bridge for it.
#include "../MediaTestSupport/LoopThread.h"
#include "../MediaTestSupport/RecordingAgent.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/StunResponder.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/MTEDebugPlugin.h"
#include "MTE/P2P/DirectRTPTransport.h"
#include "MTE/RTPHeader.h"
#include "MTE/Wire.h"
#include "MediaEncryption.h"
#include "SBCInfo.h"
#include "SDES.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitFor.h"
#include "Utils/Clock.h"

#include <boost/asio/ip/udp.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <tuple>

namespace {

using qv::MTE::P2P::DirectRTPChannel;
using qv::MTE::P2P::DirectRTPTransport;
using qv::MTE::P2P::ICECandidate;
using TestSupport::waitFor;

TEST(ICECandidateTest, TextFormRoundTripsAndSkipsUnknownItems)
{
    auto c = ICECandidate::fromText("type:1,id:7,,priority:80000,ip4:C0A80001,port:5004,zone:x");
    EXPECT_EQ(c->type, 1u);
    EXPECT_EQ(c->id, 7u);
    EXPECT_EQ(c->ip4, 0xC0A80001u);
    EXPECT_EQ(c->port, 5004u);
    EXPECT_EQ(c->toText(), "type:1,id:7,priority:80000,ip4:C0A80001,port:5004");
    // Equal arguments still give two distinct candidates, because create hands out the next id on
    // each call.
    auto a = ICECandidate::create(2, 60000, 1, 2);
    auto b = ICECandidate::create(2, 60000, 1, 2);
    EXPECT_EQ(b->id, a->id + 1);
}

TEST(ICECandidateTest, APortOutsideItsRangeIsNotUsable)
{
    // The values above the range would look plausible if they were cut to fewer bits: 70004 would
    // become 4468 in 16 bits, and 4294967297 would become 1 in 32. The check therefore has to see
    // the number before it is narrowed.
    const struct {
        const char* port;
        bool usable;
    } cases[] = {{"1", true}, {"65535", true}, {"0", false}, {"65536", false}, {"70004", false}, {"4294967297", false}};
    for (const auto& c : cases) {
        auto candidate = ICECandidate::fromText(std::string("type:1,id:7,priority:1,ip4:7F000001,port:") + c.port);
        EXPECT_EQ(candidate->hasUsablePort(), c.usable) << c.port;
    }
}

TEST(DirectChannelChoiceTest, MarginsTable)
{
    // There is no loop thread here, so the test sets and reads the channels' fields directly.
    ASIO::EventLoop loop(false);
    MediaTest::RecordingAgent agent;
    auto t = DirectRTPTransport::Ptr::adopt(new DirectRTPTransport(loop, nullptr, &agent, 1));
    // The order of channels() matters to the casts and indices in these tests: LAN is first and
    // STUN second, as the names compared below confirm.
    auto* lan = static_cast<DirectRTPChannel*>(t->channels()[0].get());
    auto* stun = static_cast<DirectRTPChannel*>(t->channels()[1].get());
    // The clock is cut to 32 bits. If it is lower than an age, now - age wraps, and an unsigned
    // difference still gives the age back.
    uint32_t now = static_cast<uint32_t>(Utils::monotonicMs());
    // The first four rows show that a channel needs a clear lead to replace the active one, in
    // either direction: with 20 against 14 a lead of 6 ms is not enough, with 20 against 12 a lead
    // of 8 ms is. The last two rows have a lead of 19 ms and still change nothing, because the
    // last change is too recent.
    struct Case {
        bool lanActive;
        uint32_t lanRtt, stunRtt;
        uint32_t age; // ms since the last change of either channel
        const char* chosen;
    } cases[] = {
        {true, 20, 14, 6000, "LAN"},   // 14 + 5 + 2 = 21 is not below 20
        {true, 20, 12, 6000, "STUN"},  // 12 + 5 + 2 = 19 is
        {false, 14, 20, 6000, "STUN"}, // STUN active: 20 < 14 + 5 + 20 / 6 = 22
        {false, 12, 20, 6000, "LAN"},  // 20 < 12 + 5 + 3 = 20 fails
        {true, 20, 1, 4000, "LAN"},    // within 5 s of a change the active one stays
        {false, 1, 20, 4000, "STUN"},
    };
    for (const auto& c : cases) {
        // Status and change time are the same for both channels, so only the active flag and the
        // averages can decide a row.
        lan->status = stun->status = 2;
        lan->active = c.lanActive;
        stun->active = !c.lanActive;
        lan->rttAvg = c.lanRtt;
        stun->rttAvg = c.stunRtt;
        lan->changedAt = stun->changedAt = now - c.age;
        // The first channel is compared with null and has to win that, or best would stay null.
        // After that the walk keeps whichever channel beats the best so far.
        const qv::MTE::ARTPChannel* best = nullptr;
        for (auto& ch : t->channels())
            if (ch->isBetterThan(best)) best = ch.get();
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->name, c.chosen) << c.lanRtt << "/" << c.stunRtt << " age " << c.age;
    }
    // A channel nobody uses is stopped once the choice stood for 30 s, and runs while the peer uses it.
    lan->active = true;
    stun->active = false;
    // 31 s puts the last change just past the 30 s limit.
    lan->changedAt = stun->changedAt = now - 31000;
    EXPECT_FALSE(stun->shouldRun(lan));
    stun->activeOnPeer = true;
    EXPECT_TRUE(stun->shouldRun(lan));
    t->close();
}

// Two ends' direct transports, each told the other's info and candidates as the RT plugin would.
class Wire : public qv::MTE::P2P::P2PSignals {
public:
    explicit Wire(MediaTest::LoopThread& loop) : loop(loop) {}
    void sendInfo(const std::string& text) override
    {
        // Without a peer the text is dropped, so both wires have to be linked before the path
        // starts.
        if (!peer) return;
        // The copied reference keeps the receiving transport alive until the posted call has run,
        // even if peer is cleared meanwhile. Posting also means that one end is not entered from
        // inside a call of the other.
        auto p = peer;
        loop.loop.post([p, text] { p->setPeerInfo(text); });
    }
    void sendICE(const std::string& text) override
    {
        if (!peer) return;
        auto p = peer;
        loop.loop.post([p, text] { p->addPeerICE(text); });
    }
    void sendStatus(int32_t state) override { lastStatus = state; }

    MediaTest::LoopThread& loop;
    // A counted reference to the other end's transport. The test clears it at the end, so that the
    // wire does not keep that transport alive.
    qv::MTE::DualRTPTransport::Ptr peer;
    // Holds the latest state only. It is atomic because the test's thread reads it while the
    // transports work on the loop.
    std::atomic<int32_t> lastStatus{-1};
};

// Makes the session record of one end. The key is ten times the id, so a test can work out both:
// id 0x0102 is 258, which gives key 2580, or 0x0A14.
std::shared_ptr<qv::SBCInfo> sbcOf(uint32_t sid)
{
    auto sbc = std::make_shared<qv::SBCInfo>();
    {
        Utils::MutexLock sbcLock(sbc->lock);
        sbc->sid = sid;
        sbc->mediaKey = sid * 10;
        // Hexadecimal like the ip4 item of a candidate: 7F000001 is 127.0.0.1.
        sbc->localIPv4 = "7F000001";
    }
    return sbc;
}

// Sends one packet of 52 bytes, a 12-byte header and 40 zero bytes, and returns the adapter's
// answer. It is called on the test's thread, not on the loop.
bool sendRtp(qv::MTE::DualRTPTransport& t, uint16_t seq)
{
    qv::MTE::RTPHeader h;
    h.sequenceNumber = seq;
    h.ssrc = 99;
    uint8_t packet[12 + 40] = {};
    EXPECT_TRUE(h.serialize(packet, 12));
    return t.adapter().SendRtp(packet, sizeof(packet), {});
}

TEST(DirectPathTest, TwoStreamsLeaveTheBridgeForTheDirectPath)
{
    DevService::Media::ConferenceBridge bridge;
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent bridgeA, bridgeB, peerA, peerB;
    Wire wireA(loop), wireB(loop);
    // The ids and keys given to the bridge are the ones sbcOf puts into the records below: 41 with
    // 410 and 42 with 420.
    uint16_t portA = bridge.addParticipant("p2p", 41, 410, {});
    uint16_t portB = bridge.addParticipant("p2p", 42, 420, {});
    // The transports are built on the loop's thread. Each gets two agents, the first for the
    // bridge path and the second for the direct one, so the test can tell by which route a packet
    // arrived.
    auto both = loop.run([&] {
        auto ta = qv::MTE::DualRTPTransport::Ptr::adopt(new qv::MTE::DualRTPTransport(loop.loop, sbcOf(41), &bridgeA,
                                                                                      &peerA, 1, &wireA));
        auto tb = qv::MTE::DualRTPTransport::Ptr::adopt(new qv::MTE::DualRTPTransport(loop.loop, sbcOf(42), &bridgeB,
                                                                                      &peerB, 1, &wireB));
        ta->bridge().setDST("127.0.0.1", portA);
        tb->bridge().setDST("127.0.0.1", portB);
        return std::make_pair(ta, tb);
    });
    auto& a = both.first;
    auto& b = both.second;
    // The wires are crossed before startP2P, because info or candidates sent without a peer would
    // be lost.
    wireA.peer = b;
    wireB.peer = a;
    ASSERT_TRUE(waitFor([&] {
        return loop.run([&] { return a->bridge().state() == 201 && b->bridge().state() == 201; });
    }));
    uint16_t seq = 1;
    // Each try sends a new packet under the next sequence number, so a lost datagram costs only
    // another round.
    ASSERT_TRUE(waitFor([&] {
        sendRtp(*a, seq++);
        return bridgeB.rtpCount() > 0;
    }));

    loop.run([&] {
        a->startP2P();
        b->startP2P();
    });
    // The text after the wait is evaluated only if it fails. It then lists both ends' channels,
    // gathered on the loop like the states.
    ASSERT_TRUE(waitFor([&] {
        return loop.run([&] { return a->direct()->state() == 200 && b->direct()->state() == 200; });
    })) << loop.run([&] {
        std::string out;
        a->direct()->printChannels("A ", out);
        b->direct()->printChannels("B ", out);
        return out;
    });
    EXPECT_EQ(wireA.lastStatus.load(), 200);
    // Reaching 200 does not yet move the media: the path has to be selected, which takes the state
    // to 201.
    loop.run([&] {
        a->selectP2P(true);
        b->selectP2P(true);
    });
    EXPECT_EQ(loop.run([&] { return a->direct()->state(); }), 201);
    // Media packets counted where A hands them to the bridge (its pings left out): the bridge
    // itself may still be reading what the first wait sent it.
    auto bridgeMedia = [&] {
        // Both counters are read in one task, so a ping sent by the loop cannot fall between the
        // two loads.
        return loop.run([&] { return a->bridge().stats().rtpSent.load() - a->bridge().stats().rtpPing.load(); });
    };
    // Taken after the switch as the baseline. Three packets then have to reach peerB while this
    // count stays the same, which shows that A has left the bridge and does not send on both
    // paths.
    uint32_t atBridge = bridgeMedia();
    ASSERT_TRUE(waitFor([&] {
        sendRtp(*a, seq++);
        return peerB.rtpCount() >= 3;
    }));
    EXPECT_EQ(bridgeMedia(), atBridge);
    EXPECT_EQ(loop.run([&] { return b->direct()->stats().rtpRecvFail.load(); }), 0u);

    // Both ends are stopped and closed on the loop before the test returns. The agents and wires
    // were declared after the loop, so they are destroyed while its thread still runs.
    loop.run([&] {
        a->stopP2P();
        b->stopP2P();
        EXPECT_EQ(a->direct()->state(), 0);
        a->close();
        b->close();
    });
    wireA.peer = nullptr;
    wireB.peer = nullptr;
}

// A peer's candidate naming 65536 + n (or 2^32 + n) is not taken as port n.
TEST(DirectPathTest, ACandidateWithAPortOutOfRangeIsNotTaken)
{
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    auto t = loop.run([&] {
        auto d = DirectRTPTransport::Ptr::adopt(new DirectRTPTransport(loop.loop, sbcOf(53), &agent, 1));
        d->start(nullptr);
        // Cut to 16 bits, 70004 would read as port 4468. The next one is 2^32 + 5004 and would
        // read as 5004 if cut to 32 bits.
        d->addPeerICE("type:1,id:900,priority:80000,ip4:7F000001,port:70004");
        d->addPeerICE("type:1,id:901,priority:80000,ip4:7F000001,port:4294972300");
        return d;
    });
    EXPECT_EQ(loop.run([&] { return t->peer().candidates.size(); }), 0u);
    loop.run([&] {
        // The same form with port 5004 is taken, so it was the port that kept the other two out.
        t->addPeerICE("type:1,id:902,priority:80000,ip4:7F000001,port:5004");
        EXPECT_EQ(t->peer().candidates.size(), 1u);
        t->stop();
        t->close();
    });
}

TEST(DirectPathTest, OnlyThePeerEndpointIsHeardAndOnlyOnceEncryptionIsSet)
{
    using boost::asio::ip::udp;
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    // This context is never run: the two plain sockets are used with blocking calls only.
    boost::asio::io_context io;
    udp::socket peer(io, udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    udp::socket stranger(io, udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    auto t = loop.run([&] {
        auto d = DirectRTPTransport::Ptr::adopt(new DirectRTPTransport(loop.loop, sbcOf(51), &agent, 1));
        d->start(nullptr);
        // Only the peer's port, which the system picked, is announced as a candidate. The stranger
        // has the same address and differs by its port alone.
        d->addPeerICE("type:1,id:900,priority:80000,ip4:7F000001,port:" + std::to_string(peer.local_endpoint().port()));
        return d;
    });
    auto* lan = static_cast<DirectRTPChannel*>(t->channels()[0].get());
    uint16_t ownPort = loop.run([&] { return lan->socket()->localPort(); });
    ASSERT_NE(ownPort, 0);
    udp::endpoint own(boost::asio::ip::make_address("127.0.0.1"), ownPort);
    qv::MTE::RTPHeader h;
    h.ssrc = 5;
    uint8_t clear[40] = {};
    h.sequenceNumber = 1;
    EXPECT_TRUE(h.serialize(clear, 12));

    // No encryption yet: the peer's packet is refused, and nothing leaves.
    peer.send_to(boost::asio::buffer(clear, sizeof(clear)), own);
    // Waiting for the count makes sure that this packet was judged before the peer info below
    // brings the key.
    ASSERT_TRUE(waitFor([&] { return loop.run([&] { return t->stats().rtpRecvFail.load(); }) >= 1; }));
    EXPECT_FALSE(t->adapter().SendRtp(clear, sizeof(clear), {}));

    // Thirty bytes are what this cipher suite takes as keying material: a 16-byte master key and a
    // 14-byte salt.
    std::string peerSec = qv::base64Encode(std::string(30, 'p'));
    loop.run([&] { t->setPeerInfo("id:52,key:520,strm:9,sec:" + peerSec); });
    std::string mySec = loop.run([&] { return t->my().sec; });
    // The peer protects with the key this end announced.
    qv::MediaEncryption peerSide(qv::SDES::fromBase64Key(mySec, qv::CS_AES_CM_128_HMAC_SHA1_80).value(),
                                 qv::SDES::fromBase64Key(peerSec, qv::CS_AES_CM_128_HMAC_SHA1_80).value());
    // Larger than the clear packet, because the encrypted one grows by an authentication tag.
    uint8_t wire[1520];
    uint32_t n = 0;
    // Both packets are encrypted with the right key and differ in their source: number 2 comes
    // from the stranger and number 3 from the peer. Only number 3 may reach the agent.
    for (uint16_t seq = 2; seq < 4; ++seq) {
        h.sequenceNumber = seq;
        EXPECT_TRUE(h.serialize(clear, 12));
        ASSERT_TRUE(peerSide.encrypt(clear, sizeof(clear), wire, sizeof(wire), n, false));
        (seq == 2 ? stranger : peer).send_to(boost::asio::buffer(wire, n), own);
    }
    ASSERT_TRUE(waitFor([&] { return agent.rtpCount() == 1; }));
    auto got = agent.lastRtp();
    // Byte 3 is the low byte of the RTP sequence number, so this is the peer's packet and not the
    // stranger's.
    EXPECT_EQ(got[3], 3);
    // One failure is the packet sent before the key, the other the stranger's.
    EXPECT_EQ(loop.run([&] { return t->stats().rtpRecvFail.load(); }), 2u);
    loop.run([&] {
        t->stop();
        t->close();
    });
}

// The other end may probe first, so its info can come before this end starts: the start builds
// the encryption from it (before, the path established and dropped every packet).
TEST(DirectPathTest, PeerInfoTakenBeforeTheStartKeysThePathOnceStarted)
{
    using boost::asio::ip::udp;
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    boost::asio::io_context io;
    udp::socket peer(io, udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    std::string peerSec = qv::base64Encode(std::string(30, 'q'));
    auto t = loop.run([&] {
        auto d = DirectRTPTransport::Ptr::adopt(new DirectRTPTransport(loop.loop, sbcOf(53), &agent, 1));
        // The order is the point here: the info comes before start, and the candidate after it as
        // in the other tests.
        d->setPeerInfo("id:54,key:540,strm:7,sec:" + peerSec);
        d->start(nullptr);
        d->addPeerICE("type:1,id:901,priority:80000,ip4:7F000001,port:" + std::to_string(peer.local_endpoint().port()));
        return d;
    });
    EXPECT_TRUE(loop.run([&] { return t->hasEncryption(); }));
    auto* lan = static_cast<DirectRTPChannel*>(t->channels()[0].get());
    uint16_t ownPort = loop.run([&] { return lan->socket()->localPort(); });
    ASSERT_NE(ownPort, 0);
    std::string mySec = loop.run([&] { return t->my().sec; });
    // This plays the peer: it encrypts with the sec this end made for itself and would decrypt
    // with its own.
    qv::MediaEncryption peerSide(qv::SDES::fromBase64Key(mySec, qv::CS_AES_CM_128_HMAC_SHA1_80).value(),
                                 qv::SDES::fromBase64Key(peerSec, qv::CS_AES_CM_128_HMAC_SHA1_80).value());
    qv::MTE::RTPHeader h;
    h.ssrc = 6;
    h.sequenceNumber = 1;
    uint8_t clear[40] = {};
    EXPECT_TRUE(h.serialize(clear, 12));
    uint8_t wire[1520];
    uint32_t n = 0;
    ASSERT_TRUE(peerSide.encrypt(clear, sizeof(clear), wire, sizeof(wire), n, false));
    peer.send_to(boost::asio::buffer(wire, n), udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), ownPort));
    // hasEncryption alone would not show that the keys are the right way round. A packet that
    // reaches the agent does.
    EXPECT_TRUE(waitFor([&] { return agent.rtpCount() == 1; }));
    loop.run([&] {
        t->stop();
        t->close();
    });
}

// A closed transport leaves the debug listing at once, also while something still holds it.
TEST(DirectPathTest, AClosedTransportIsNoLongerListed)
{
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    auto t = loop.run([&] {
        auto d = DirectRTPTransport::Ptr::adopt(new DirectRTPTransport(loop.loop, sbcOf(55), &agent, 1));
        d->start(nullptr);
        return d;
    });
    EXPECT_TRUE(qv::MTE::MTEDebugPlugin::instance().hasP2P(t.get()));
    loop.run([&] { t->close(); });
    EXPECT_FALSE(qv::MTE::MTEDebugPlugin::instance().hasP2P(t.get()));
}

TEST(DirectPathTest, PingRecordBytes)
{
    using boost::asio::ip::udp;
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    boost::asio::io_context io;
    udp::socket peer(io, udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    auto t = loop.run([&] {
        // The two bytes of 0x0102 differ, so a wrong byte order would show in the record.
        auto d = DirectRTPTransport::Ptr::adopt(new DirectRTPTransport(loop.loop, sbcOf(0x0102), &agent, 1));
        d->start(nullptr);
        d->setPeerInfo("id:515,key:777,strm:33,sec:" + qv::base64Encode(std::string(30, 'p')));
        d->addPeerICE("type:1,id:900,priority:80000,ip4:7F000001,port:" + std::to_string(peer.local_endpoint().port()));
        return d;
    });
    // The stream number and the candidate id are not fixed by the test, so they are read back to
    // build the expected bytes.
    auto [strm, cand] = loop.run([&] {
        auto* lan = static_cast<DirectRTPChannel*>(t->channels()[0].get());
        return std::make_pair(t->my().strm, lan->localCandidate()->id);
    });
    uint8_t got[200];
    udp::endpoint from;
    // Blocks until the first ping arrives and has no timeout of its own.
    size_t n = peer.receive_from(boost::asio::buffer(got), from);
    ASSERT_EQ(n, 96u);
    // 0, type 1, 1, 1, flags 0, sender id 0x0102 / key 0x0A14 / strm / candidate, receiver 515 /
    // 777 / 33 / 900.
    uint8_t head[52] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x01, 0, 0, 0x14, 0x0A};
    // The numbers are 32 bits wide, low byte first. Five of them fill bytes 0 to 19, then the
    // sender has its id at 20, key at 24, stream at 28 and candidate at 32. The receiver's four
    // follow from 36 in the same order.
    qv::MTE::putLE32(head + 28, strm);
    qv::MTE::putLE32(head + 32, cand);
    // 515 is 0x0203, 777 is 0x0309 and 900 is 0x0384, each written low byte first.
    const uint8_t receiver[16] = {0x03, 0x02, 0, 0, 0x09, 0x03, 0, 0, 33, 0, 0, 0, 0x84, 0x03, 0, 0};
    std::memcpy(head + 36, receiver, 16);
    // Compares the first 52 of the 96 bytes and leaves the other 44 unchecked.
    EXPECT_EQ(std::memcmp(got, head, 52), 0);
    loop.run([&] {
        t->stop();
        t->close();
    });
}

// A probe naming this end with a wrong key is declined: the log says so with the stream and
// candidate, and neither side's id or key (the own ones are the session's id and media key).
// Each peer info text updates only the items it carries; the log shows it without the sec value.
TEST(DirectPathTest, PeerInfoTextsTable)
{
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    // Not started: peer info has to be taken and kept before that as well.
    auto t = loop.run(
        [&] { return DirectRTPTransport::Ptr::adopt(new DirectRTPTransport(loop.loop, sbcOf(56), &agent, 1)); });
    // The rows run in order against one transport, so the expected numbers are what has built up
    // so far. The first text is refused whole because its sec is empty, and id and strm stay 0.
    // The third changes the key and leaves 9 and 3 alone. The last is refused again, so strm stays
    // 3 and does not become 8.
    const struct {
        const char* text;
        const char* logged;
        uint32_t id, key, strm;
    } cases[] = {
        {"id:9,strm:3,sec:", "Uncompleted peer info [id:9,strm:3,sec:]", 0, 0, 0},
        {"id:9,key:4,strm:3,sec:SECRETSECRET", "accept new peer info [id:9,key:********,strm:3,sec:]", 9, 4, 3},
        {"key:5", "accept new peer info [key:********]", 9, 5, 3},
        {"key:5", "Ignore same peer info [key:********]", 9, 5, 3},
        {"sec:,strm:8", "Uncompleted peer info [sec:,strm:8]", 9, 5, 3},
    };
    for (const auto& c : cases) {
        // A new capture for each row, so the count of 1 speaks for this text alone, even where two
        // rows carry the same one.
        TestSupport::LogCapture log;
        loop.run([&] { t->setPeerInfo(c.text); });
        char prefix[64];
        // The log line carries the transport's address, so a line of another transport would not
        // match.
        std::snprintf(prefix, sizeof(prefix), "MTE::P2P::DirectRTPTransport[%p] ", static_cast<void*>(t.get()));
        EXPECT_EQ(log.count(prefix + std::string(c.logged)), 1u) << c.text << "\n" << log.lines();
        EXPECT_EQ(log.countContaining("SECRET"), 0u);
        auto peer = loop.run([&] { return std::make_tuple(t->peer().id, t->peer().key, t->peer().strm); });
        EXPECT_EQ(peer, std::make_tuple(c.id, c.key, c.strm)) << c.text;
    }
    // The value hidden from the log is still kept, and the refused last row with its empty sec has
    // not cleared it.
    EXPECT_EQ(loop.run([&] { return t->peer().sec; }), "SECRETSECRET");
    loop.run([&] { t->close(); });
}

TEST(DirectPathTest, ADeclinedProbeLogsNoIdOrKey)
{
    using boost::asio::ip::udp;
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    boost::asio::io_context io;
    udp::socket peer(io, udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    auto t = loop.run([&] {
        auto d = DirectRTPTransport::Ptr::adopt(new DirectRTPTransport(loop.loop, sbcOf(0x0102), &agent, 1));
        d->start(nullptr);
        d->setPeerInfo("id:515,key:777,strm:33,sec:" + qv::base64Encode(std::string(30, 'p')));
        d->addPeerICE("type:1,id:900,priority:80000,ip4:7F000001,port:" + std::to_string(peer.local_endpoint().port()));
        return d;
    });
    auto* lan = static_cast<DirectRTPChannel*>(t->channels()[0].get());
    const uint16_t ownPort = loop.run([&] { return lan->socket()->localPort(); });
    // These two are expected on both sides of the log line, since the probe names the right stream
    // and candidate. Only the key is wrong.
    const std::string fields =
        loop.run([&] { return std::to_string(t->my().strm) + ", " + std::to_string(lan->localCandidate()->id); });
    uint8_t probe[200];
    udp::endpoint from;
    const size_t n = peer.receive_from(boost::asio::buffer(probe), from);
    ASSERT_EQ(n, 96u);
    // The end's own probe turned round: the peer as sender, this end as receiver with a wrong key.
    uint8_t sender[16], receiver[16];
    // Bytes 20 to 35 name the sender and 36 to 51 the receiver, four 32-bit numbers each. Both are
    // copied out first, because writing one half in place would overwrite the other.
    std::memcpy(sender, probe + 20, 16);
    std::memcpy(receiver, probe + 36, 16);
    std::memcpy(probe + 20, receiver, 16);
    std::memcpy(probe + 36, sender, 16);
    // Offset 40 is the receiver's key, 4 bytes after its id at 36. This end's key is 258 * 10 =
    // 0x0A14, so one more is wrong while the other three numbers still match.
    qv::MTE::putLE32(probe + 40, 0x0A14 + 1);
    TestSupport::LogCapture log;
    peer.send_to(boost::asio::buffer(probe, n), udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), ownPort));
    // Waits for the reason alone, so a line with wrong masking or wrong numbers fails at the full
    // comparison below and not as a timeout.
    ASSERT_TRUE(waitFor([&] { return log.countContaining("decline P2P ping packet, bad PING Receiver") == 1; }));
    EXPECT_EQ(log.count("MTE::P2P decline P2P ping packet, bad PING Receiver ([********, ********, " + fields +
                        "] vs [********, ********, " + fields + "])"),
              1u);
    loop.run([&] {
        t->stop();
        t->close();
    });
}

} // namespace


namespace {

TEST(DirectPathTest, StunChannelTakesItsCandidateFromTheStunResponder)
{
    DevService::Media::StunResponder stun;
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    struct Signals : qv::MTE::P2P::P2PSignals {
        void sendInfo(const std::string&) override {}
        void sendICE(const std::string& text) override
        {
            std::lock_guard<std::mutex> g(lock);
            ice.push_back(text);
        }
        void sendStatus(int32_t) override {}
        // Guards the list, which the test's thread polls while the transport may still add to it.
        std::mutex lock;
        std::vector<std::string> ice;
    } signals;
    auto sbc = sbcOf(71);
    {
        Utils::MutexLock sbcLock(sbc->lock);
        // The responder's port is known only once it exists, so the server text is put together
        // here, before the transport gets the record.
        sbc->stunServer = "127.0.0.1:" + std::to_string(stun.port());
    }
    auto t = loop.run([&] {
        auto d = DirectRTPTransport::Ptr::adopt(new DirectRTPTransport(loop.loop, sbc, &agent, 1));
        d->start(&signals);
        return d;
    });
    // Both candidates have to be in before they are read by position: the first is of type 1, the
    // second of type 2.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> g(signals.lock);
        return signals.ice.size() == 2;
    }));
    uint16_t stunPort =
        loop.run([&] { return static_cast<DirectRTPChannel&>(*t->channels()[1]).socket()->localPort(); });
    auto stunCandidate = ICECandidate::fromText(signals.ice[1]);
    EXPECT_EQ(stunCandidate->type, 2u);
    EXPECT_EQ(stunCandidate->priority, 60000u);
    EXPECT_EQ(stunCandidate->ip4, 0x7F000001u);
    // On loopback nothing translates addresses, so what the responder sees and sends back is the
    // channel's own address and port.
    EXPECT_EQ(stunCandidate->port, stunPort);
    EXPECT_EQ(ICECandidate::fromText(signals.ice[0])->type, 1u);
    EXPECT_GE(stun.answered(), 1u);
    // The stop comes before signals goes out of scope, since start was given its address.
    loop.run([&] {
        t->stop();
        t->close();
    });
}

// The signals of a started transport (the media's RT filter plugin) live until its stop, also when
// every other holder let them go: its timer still reports FAIL through them.
TEST(DirectPathTest, StartedTransportKeepsItsCountedSignalsUntilStop)
{
    // start receives a plain pointer to the signals, so the transport has to find the counted side
    // of the object by itself. The destructor sets the flag that shows when the last reference
    // went.
    struct CountedSignals : RefObj, qv::MTE::P2P::P2PSignals {
        explicit CountedSignals(bool& gone) : gone(gone) {}
        ~CountedSignals() override { gone = true; }
        void sendInfo(const std::string&) override {}
        void sendICE(const std::string&) override {}
        void sendStatus(int32_t) override {}
        bool& gone;
    };
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    bool gone = false;
    auto t = loop.run([&] {
        // The test's own reference ends with this task. If the transport did not take one, the
        // object would already be gone at the first check.
        auto signals = RefObj::Ptr<CountedSignals>::adopt(new CountedSignals(gone));
        auto d = DirectRTPTransport::Ptr::adopt(new DirectRTPTransport(loop.loop, sbcOf(57), &agent, 1));
        d->start(signals.get());
        return d;
    });
    EXPECT_FALSE(loop.run([&] { return gone; }));
    loop.run([&] { t->stop(); });
    // The stop drops the last reference itself, so the object is gone before close.
    EXPECT_TRUE(loop.run([&] { return gone; }));
    loop.run([&] { t->close(); });
}

TEST(DirectPathTest, StunAddressTable)
{
    ASIO::EventLoop loop(false);
    MediaTest::RecordingAgent agent;
    // The text has to hold a host, a colon and a port. If one part is missing neither is taken: a
    // bare host gets no default port, and ":3478" gives port 0 although its number is readable.
    struct Case {
        const char* text;
        const char* host;
        uint32_t port;
    } cases[] = {{"10.0.0.1:3478", "10.0.0.1", 3478}, {"10.0.0.1", "", 0}, {"10.0.0.1:", "", 0}, {":3478", "", 0}};
    for (const auto& c : cases) {
        auto sbc = std::make_shared<qv::SBCInfo>();
        {
            Utils::MutexLock sbcLock(sbc->lock);
            sbc->stunServer = c.text;
        }
        auto t = DirectRTPTransport::Ptr::adopt(new DirectRTPTransport(loop, sbc, &agent, 1));
        // Host and port can be asked for without start and without a running loop.
        EXPECT_EQ(t->stunHost(), c.host) << c.text;
        EXPECT_EQ(t->stunPort(), c.port) << c.text;
        t->close();
    }
}

} // namespace
