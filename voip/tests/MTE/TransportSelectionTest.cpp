// The transport base's channel choice, state and SRTP paths over scripted channels.
#include "../MediaTestSupport/LoopThread.h"
#include "../MediaTestSupport/RecordingAgent.h"
#include "MTE/ARTPTransport.h"
#include "MTE/P2B/BridgeRTPTransport.h"
#include "MediaEncryption.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qv::MTE::ARTPChannel;
using qv::MTE::ARTPTransport;

// Puts channels without a network into the transport base, sets their status by hand and checks
// which one is chosen, what state follows and what the counters say. ScriptedChannel appends every
// send, RTP, RTCP or ping, to one list that the transport owns. The fixture builds a transport per
// test and closes it on its loop; changes to selection run on that loop, and results are read
// there or once run() has returned. Round-trip statistics and the bridge's channel list are tested
// without the fixture.
class ScriptedChannel : public ARTPChannel {
public:
    ScriptedChannel(int32_t type, std::vector<std::vector<uint8_t>>& wire) : ARTPChannel(type, "S"), wire(wire) {}
    bool sendRTP(const uint8_t* d, uint32_t n) override { return push(d, n); }
    bool sendRTCP(const uint8_t* d, uint32_t n) override { return push(d, n); }
    bool sendRTPPing(const uint8_t* d, uint32_t n) override { return push(d, n); }
    bool sendRTCPPing(const uint8_t* d, uint32_t n) override { return push(d, n); }
    bool push(const uint8_t* d, uint32_t n)
    {
        wire.emplace_back(d, d + n);
        return true;
    }
    // Belongs to TestTransport, whose own members are destroyed before the base that keeps the
    // channels, so a channel must not use it while being destroyed.
    std::vector<std::vector<uint8_t>>& wire;
};

// Names itself nowhere: the base's name stands.
class UnnamedChannel : public ARTPChannel {
public:
    explicit UnnamedChannel(int32_t type) : ARTPChannel(type) {}
    bool sendRTP(const uint8_t*, uint32_t) override { return true; }
    bool sendRTCP(const uint8_t*, uint32_t) override { return true; }
    bool sendRTPPing(const uint8_t*, uint32_t) override { return true; }
    bool sendRTCPPing(const uint8_t*, uint32_t) override { return true; }
};

class TestTransport : public ARTPTransport {
public:
    TestTransport(ASIO::EventLoop& loop, qv::MTE::RTPAgent* agent) : ARTPTransport(loop, nullptr, agent, 1, 1) {}
    // The returned pointer is borrowed; the transport keeps the channel.
    ScriptedChannel* add(int32_t type)
    {
        auto* c = new ScriptedChannel(type, wire);
        appendChannel(ARTPChannel::Ptr::adopt(c));
        return c;
    }
    ARTPChannel* addUnnamed(int32_t type)
    {
        auto* c = new UnnamedChannel(type);
        appendChannel(ARTPChannel::Ptr::adopt(c));
        return c;
    }
    std::vector<std::vector<uint8_t>> wire;
};

class TransportSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        transport = ARTPTransport::Ptr::adopt(new TestTransport(loop.loop, &agent));
        t = static_cast<TestTransport*>(transport.get());
    }
    void TearDown() override
    {
        loop.run([&] { transport->close(); });
    }

    // Members go in reverse order, so the transport is released before the agent and loop it
    // refers to.
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    ARTPTransport::Ptr transport;
    TestTransport* t = nullptr;
};

TEST_F(TransportSelectionTest, ChannelChoiceTable)
{
    // The type doubles as rank: of the established channels the highest wins, and those ranked
    // below the winner stop while those above keep trying.
    auto* udp = t->add(80000);
    auto* gw = t->add(40000);
    auto* proxy = t->add(20000);
    struct Step {
        int32_t udp, gw, proxy; // statuses
        int32_t active;         // type of the active channel, 0 none
        bool udpRuns, gwRuns, proxyRuns;
        int32_t state;
    } steps[] = {
        {1, 0, 0, 0, true, true, true, 100},       // nothing established: every channel tries
        {1, 2, 0, 40000, true, true, false, 201},  // the gateway carries; the better UDP keeps trying
        {1, 2, 2, 40000, true, true, false, 201},  // the higher of two established wins
        {2, 2, 2, 80000, true, false, false, 201}, // UDP established: the gateways stop
        {1, 1, 2, 20000, true, true, true, 201},   // only the proxied one is left
    };
    for (const auto& s : steps) {
        loop.run([&] {
            // The steps share one transport; going back to 100 makes each begin from the same
            // state, though started flags carry over, so the last step also shows stopped gateways
            // starting again.
            t->setState(100);
            udp->status = s.udp;
            gw->status = s.gw;
            proxy->status = s.proxy;
            t->setSelected(true);
            t->stats().selected = true;
            t->selectActiveChannel(true);
        });
        auto active = t->activeChannel();
        EXPECT_EQ(active ? active->type : 0, s.active) << s.udp << s.gw << s.proxy;
        EXPECT_EQ(udp->started, s.udpRuns);
        EXPECT_EQ(gw->started, s.gwRuns);
        EXPECT_EQ(proxy->started, s.proxyRuns);
        EXPECT_EQ(t->state(), s.state);
    }
    EXPECT_EQ(agent.activeType.load(), 20000);
}

TEST_F(TransportSelectionTest, SelectionAndStateFollowTheSelectedFlag)
{
    auto* c = t->add(80000);
    loop.run([&] {
        // Before the state is 100 and the channel established, choosing leaves the state at 0.
        t->selectActiveChannel(false);
        EXPECT_EQ(t->state(), 0);
        t->setState(100);
        c->status = 2;
        t->setSelected(false);
        t->selectActiveChannel(false);
        EXPECT_EQ(t->state(), 200);
        // Changing the flag moves an established transport between 200 and 201 at once, with no
        // new channel choice.
        t->setSelected(true);
        EXPECT_EQ(t->state(), 201);
        t->setSelected(false);
        EXPECT_EQ(t->state(), 200);
    });
    EXPECT_EQ(agent.selections.load(), 2);
}

TEST_F(TransportSelectionTest, AnUnnamedChannelIsARTPInTheSelectionLines)
{
    auto* c = t->addUnnamed(30000);
    EXPECT_EQ(c->name, "ARTP");
    TestSupport::LogCapture log;
    loop.run([&] {
        t->setState(100);
        c->status = 2;
        t->selectActiveChannel(false);
    });
    EXPECT_EQ(log.countContaining("start channel ARTP["), 1u);
    EXPECT_EQ(log.countContaining("select channel ARTP["), 1u);
}

TEST_F(TransportSelectionTest, SendsCountFailuresAndEncryptOversizeIsDropped)
{
    uint8_t packet[12] = {0x80, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    // No channel exists yet, so the send fails and is counted.
    EXPECT_FALSE(transport->adapter().SendRtp(packet, sizeof(packet), {}));
    EXPECT_EQ(t->stats().rtpSentFail.load(), 1u);
    auto* c = t->add(80000);
    loop.run([&] {
        t->setState(100);
        c->status = 2;
        t->selectActiveChannel(false);
    });
    EXPECT_TRUE(transport->adapter().SendRtp(packet, sizeof(packet), {}));
    qv::CryptoList k{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, std::string(30, 'k')}};
    transport->setMediaEncryption(std::make_shared<qv::MediaEncryption>(k, k));
    EXPECT_TRUE(transport->adapter().SendRtp(packet, sizeof(packet), {}));
    // 12 bytes of packet plus the 10-byte (80-bit) SRTP tag.
    EXPECT_EQ(t->wire.back().size(), 22u);
    std::vector<uint8_t> big(ARTPTransport::kWorkBuffer, 0x80);
    // Already as large as the work buffer, the packet leaves no room for the tag and is refused.
    EXPECT_FALSE(transport->adapter().SendRtp(big.data(), big.size(), {}));
    std::vector<uint8_t> frame(32768, 0x80);
    EXPECT_FALSE(transport->adapter().SendRtp(frame.data(), frame.size(), {}));
    // Sent: the plain and the encrypted packet. Failed: the one without a channel and the two too
    // large.
    EXPECT_EQ(t->stats().rtpSent.load(), 2u);
    EXPECT_EQ(t->stats().rtpSentFail.load(), 3u);
    // A frame too large is refused on receipt as well: it counts as a failure and never reaches
    // the agent.
    loop.run([&] { transport->onRTPReceived(frame.data(), static_cast<uint32_t>(frame.size())); });
    EXPECT_EQ(t->stats().rtpRecvFail.load(), 1u);
    EXPECT_EQ(agent.rtpCount(), 0u);
}

// Every bridge ping counts as received, the 16-byte form without a time stamp as well; only the
// forms that carry one give a round-trip sample.
TEST_F(TransportSelectionTest, EveryPingFormCountsAsReceived)
{
    uint8_t ping[80] = {};
    loop.run([&] {
        transport->onPingReceived(ping, 16, 1000, false);
        transport->onPingReceived(ping, 16, 1000, true);
    });
    EXPECT_EQ(t->stats().rtpRecv.load(), 1u);
    EXPECT_EQ(t->stats().rtcpRecv.load(), 1u);
    EXPECT_EQ(t->stats().rttCount, 0u);
    ping[20] = 0xE8; // time stamp 1000
    ping[21] = 0x03;
    loop.run([&] {
        // 1030 - 1000 gives a sample of 30 and 1040 - 1000 one of 40, which is the last.
        transport->onPingReceived(ping, 40, 1030, false);
        transport->onPingReceived(ping, 52, 1040, false);
    });
    EXPECT_EQ(t->stats().rtpRecv.load(), 3u);
    EXPECT_EQ(t->stats().rttCount, 2u);
    EXPECT_EQ(t->stats().rttLast, 40u);
}

TEST(RTPStatsTest, RoundTripRingAndLoss)
{
    qv::MTE::RTPStats s(1, 1);
    for (uint32_t i = 1; i <= 20; ++i) s.addRoundTrip(i * 10);
    EXPECT_EQ(s.rttMin, 10u);
    EXPECT_EQ(s.rttMax, 200u);
    // The ring holds 16 samples: of 10 to 200 the last sixteen, 50 to 200, remain, averaging 125.
    // The minimum of 10 has left the ring and still stands.
    EXPECT_EQ(s.rttAvg, (50u + 200u) * 16u / 2u / 16u);
    EXPECT_EQ(s.rttLast, 200u);
    uint8_t block[28] = {};
    block[8] = 10; // peer sent 10
    s.onPing(block, false);
    block[8] = 20; // peer sent 20 more than we saw: 9 after our one ping
    s.onPing(block, false);
    // The peer's count went up by 10 and one of those arrived, the ping itself.
    EXPECT_EQ(s.rtpLost.load(), 9u);
    EXPECT_EQ(s.peerRtp.sent, 20u);
    qv::MTE::RTPStats next(1, 1);
    // Ids come from a running number, so another stats object made between these two would break
    // the check.
    EXPECT_EQ(next.id, s.id + 1);
}

} // namespace

namespace {

// ZN_FORCE_USE_GW leaves out type 80000 and ZN_FORCE_USE_PROXY leaves out 40000; both together
// leave 20000. Only the exact text YES counts: yes and 1 change nothing.
TEST(BridgeChannelsTest, ForceSwitchesTable)
{
    struct Case {
        const char* gw;
        const char* proxy;
        std::vector<int32_t> types;
    } cases[] = {
        {nullptr, nullptr, {80000, 40000, 20000}}, {"YES", nullptr, {40000, 20000}},    {"YES", "YES", {20000}},
        {nullptr, "YES", {80000, 20000}},          {"yes", "1", {80000, 40000, 20000}},
    };
    ASIO::EventLoop loop(false);
    MediaTest::RecordingAgent agent;
    for (const auto& c : cases) {
        c.gw ? setenv("ZN_FORCE_USE_GW", c.gw, 1) : unsetenv("ZN_FORCE_USE_GW");
        c.proxy ? setenv("ZN_FORCE_USE_PROXY", c.proxy, 1) : unsetenv("ZN_FORCE_USE_PROXY");
        auto t = qv::MTE::P2B::BridgeRTPTransport::Ptr::adopt(new qv::MTE::P2B::BridgeRTPTransport(loop, nullptr,
                                                                                                   &agent, 1));
        std::vector<int32_t> types;
        for (auto& channel : t->channels()) types.push_back(channel->type);
        EXPECT_EQ(types, c.types) << (c.gw ? c.gw : "-") << (c.proxy ? c.proxy : "-");
        t->close();
    }
    // The environment belongs to the whole process, so later tests would inherit the switches.
    unsetenv("ZN_FORCE_USE_GW");
    unsetenv("ZN_FORCE_USE_PROXY");
}

} // namespace
