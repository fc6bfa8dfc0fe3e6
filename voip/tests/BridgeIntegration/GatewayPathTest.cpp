// With UDP to the bridge blocked the bridge transport carries its media over devservice's RTP
// gateway (direct, and through a real HTTP proxy), recovers a dropped gateway connection, and
// goes back to UDP once it works again.
#include "TestSupport/Tinyproxy.h"
#include "../MediaTestSupport/LoopThread.h"
#include "../MediaTestSupport/RecordingAgent.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTPHeader.h"
#include "SBCInfo.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using DevService::Media::ConferenceBridge;
using DevService::Media::RtpGateway;
using TestSupport::waitFor;

class GatewayPathTest : public ::testing::Test {
protected:
    void SetUp() override { bridge.setBlockUdp(true); }
    void TearDown() override
    {
        if (transport)
            loop.run([&] {
                transport->close();
                transport = nullptr;
            });
        unsetenv("ZN_FORCE_USE_GW");
        unsetenv("ZN_FORCE_USE_PROXY");
    }

    void open(uint32_t sid, const std::string& proxy = {})
    {
        {
            Utils::MutexLock sbcLock(sbc->lock);
            sbc->sid = sid;
            sbc->mediaKey = 9;
            // As devservice runs it: every path needs the session's credential, which the
            // session's own gateway URL carries.
            gateway.requireSessions(true);
            sbc->gatewayUrl = gateway.openSession(sid, {});
        }
        transport = loop.run([&] {
            auto t = qv::MTE::DualRTPTransport::Ptr::adopt(new qv::MTE::DualRTPTransport(loop.loop, sbc, &agent,
                                                                                         nullptr, 1));
            t->bridge().setProxy(proxy);
            return t;
        });
    }
    void connect(uint16_t port)
    {
        loop.run([&] { transport->bridge().setDST("127.0.0.1", port); });
    }
    int32_t activeType()
    {
        return loop.run([&] {
            auto a = transport->bridge().activeChannel();
            return a && transport->bridge().state() == 201 ? a->type : 0;
        });
    }
    bool sendRtp(uint16_t seq)
    {
        qv::MTE::RTPHeader h;
        h.sequenceNumber = seq;
        h.ssrc = 7;
        uint8_t packet[12 + 20] = {};
        EXPECT_TRUE(h.serialize(packet, sizeof(packet)));
        return transport->adapter().SendRtp(packet, sizeof(packet), {});
    }

    ConferenceBridge bridge;
    RtpGateway gateway{bridge};
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent agent;
    std::shared_ptr<qv::SBCInfo> sbc = std::make_shared<qv::SBCInfo>();
    qv::MTE::DualRTPTransport::Ptr transport;
};

TEST_F(GatewayPathTest, BlockedUdpFallsBackToTheGatewayRecoversAndReturnsToUdp)
{
    uint16_t port = bridge.addParticipant("gw", 31, 9, {});
    open(31);
    connect(port);
    ASSERT_TRUE(waitFor([&] { return activeType() == 40000; })) << activeType();
    auto v = gateway.view();
    ASSERT_FALSE(v.setdst.empty());
    EXPECT_EQ(v.setdst[0], "127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(v.channels[0], 1u);
    ASSERT_TRUE(waitFor([&] { return gateway.view().activates >= 1; }));

    uint16_t seq = 1;
    ASSERT_TRUE(waitFor([&] {
        sendRtp(seq++);
        return bridge.view(31).rtpRecv >= 3;
    }));
    EXPECT_GT(bridge.view(31).gatewayPackets, 0u);

    gateway.dropAll();
    ASSERT_TRUE(waitFor([&] { return gateway.view().upgrades >= 2 && activeType() == 40000; }));

    bridge.setBlockUdp(false);
    ASSERT_TRUE(waitFor([&] { return activeType() == 80000; }));
    // UDP established: the gateway channels stop and their connections end.
    ASSERT_TRUE(waitFor([&] { return gateway.view().open == 0; }));
}

TEST_F(GatewayPathTest, TheGatewayHearsWhenItsChannelTakesAndLeavesTheMedia)
{
    setenv("ZN_FORCE_USE_GW", "YES", 1);
    uint16_t port = bridge.addParticipant("gw", 34, 9, {});
    open(34);
    EXPECT_EQ(sbc->getGatewayURL().rfind("ws://127.0.0.1:", 0), 0u) << sbc->getGatewayURL();
    connect(port);
    ASSERT_TRUE(waitFor([&] { return activeType() == 40000; })) << activeType();
    ASSERT_TRUE(waitFor([&] { return gateway.view().activates == 1; }));
    EXPECT_EQ(gateway.view().deactivates, 0u);

    loop.run([&] { transport->bridge().activeChannel()->deactivate(); });
    ASSERT_TRUE(waitFor([&] { return gateway.view().deactivates == 1; }));
    loop.run([&] { transport->bridge().activeChannel()->activate(); });
    ASSERT_TRUE(waitFor([&] { return gateway.view().activates == 2; }));
}

TEST_F(GatewayPathTest, AFrameOfAnUnknownOpcodeIsDroppedAndTheConnectionStays)
{
    setenv("ZN_FORCE_USE_GW", "YES", 1);
    gateway.setFrameBeforeAnswer(5);
    uint16_t port = bridge.addParticipant("gw", 35, 9, {});
    open(35);
    connect(port);
    ASSERT_TRUE(waitFor([&] { return activeType() == 40000; })) << gateway.view().upgrades << " upgrades";
    uint16_t seq = 1;
    ASSERT_TRUE(waitFor([&] {
        sendRtp(seq++);
        return bridge.view(35).rtpRecv >= 2;
    }));
    EXPECT_EQ(gateway.view().upgrades, 1u);
}

TEST_F(GatewayPathTest, UnknownSessionIsRefusedByTheGateway)
{
    uint16_t port = bridge.addParticipant("gw", 32, 9, {});
    open(99);
    connect(port);
    ASSERT_TRUE(waitFor([&] { return gateway.view().refused >= 1; }));
    EXPECT_EQ(gateway.view().upgrades, 0u);
    EXPECT_EQ(activeType(), 0);
}

TEST_F(GatewayPathTest, ProxiedGatewayChannelThroughTinyproxy)
{
    TestSupport::TempDir dir;
    uint16_t proxyPort = 0;
    auto proxy = TestUtil::startTinyproxy(dir.path, gateway.port(), proxyPort);
    ASSERT_TRUE(proxy) << "tinyproxy did not start";
    setenv("ZN_FORCE_USE_GW", "YES", 1);
    setenv("ZN_FORCE_USE_PROXY", "YES", 1);
    uint16_t port = bridge.addParticipant("gw", 33, 9, {});
    open(33, "127.0.0.1:" + std::to_string(proxyPort));
    EXPECT_EQ(transport->bridge().channels().size(), 1u);
    connect(port);
    ASSERT_TRUE(waitFor([&] { return activeType() == 20000; })) << proxy->output();
    EXPECT_EQ(gateway.view().channels.back(), 2u);
    uint16_t seq = 1;
    ASSERT_TRUE(waitFor([&] {
        sendRtp(seq++);
        return bridge.view(33).rtpRecv >= 2;
    }));
}

} // namespace
