// Two call clients with the product's media half dial one room through devservice's session border
// controller; its answers place both in the conference bridge, so RTP one client sends reaches the
// other through the bridge (relayed with the sender's conference session id as CSRC) without the test touching the bridge.
#include "SbcBridgeFixture.h"
#include "../../../voip/tests/MediaTestSupport/FakeEngines.h"
#include "../../../voip/tests/MediaTestSupport/ScopedMediaHalf.h"
#include "../../testsupport/TestSupport/DevWebApi.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Server.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTPHeader.h"
#include "SBCInfo.h"
#include "TestSupport/TempDir.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using voiptest::pumpUntil;
using voiptest::RecordingClient;

TEST_F(SbcBridge, TwoClientsInOneRoomHearEachOtherThroughTheBridge)
{
    auto& loop = voiptest::serviceLoop();
    MediaTest::ScopedFakeEngines engines;
    engines.factory->carryMedia = true;
    MediaTest::ScopedMediaHalf media(loop);

    // PCMU, index 5 of the engine's codec list.
    auto a = sbctest::dial(*webApi, *sbc, "800", "Ann", 5);
    auto b = sbctest::dial(*webApi, *sbc, "800", "Bob", 5);
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4) && b->reached(4); }));
    const uint32_t sidA = sidOf(*a), sidB = sidOf(*b);
    ASSERT_TRUE(bridge.view(sidA).known);
    ASSERT_TRUE(bridge.view(sidB).known);
    EXPECT_NE(sbc->session(sidA).lastAnswer.find(" " + std::to_string(bridge.view(sidA).rtpPort) + " "),
              std::string::npos);

    // Each client's voice channel, once its bridge channel is active.
    auto voiceOf = [&](RecordingClient& c) -> std::shared_ptr<MediaTest::FakeVoiceChannel> {
        for (auto& v : engines.factory->voices)
            if (v->transport() && v->lastSessionId() == c.getSessionId() && v->transport()->bridge().state() == 201)
                return v;
        return nullptr;
    };
    std::shared_ptr<MediaTest::FakeVoiceChannel> va, vb;
    ASSERT_TRUE(pumpUntil([&] {
        va = voiceOf(*a);
        vb = voiceOf(*b);
        return va && vb;
    }));

    // Loud mu-law samples (level 15) from A until B hears them.
    std::vector<uint8_t> packet(12 + 160, 0x80);
    uint16_t seq = 1;
    auto heard = [&] {
        std::lock_guard<std::mutex> g(vb->lock);
        return !vb->received.empty();
    };
    ASSERT_TRUE(pumpUntil([&] {
        qv::MTE::RTPHeader h;
        h.payloadType = 0;
        h.sequenceNumber = seq;
        h.timestamp = seq * 160u;
        h.ssrc = 0xA11CE;
        ++seq;
        EXPECT_TRUE(h.serialize(packet.data(), 12));
        va->transport()->adapter().SendRtp(packet.data(), packet.size(), {});
        return heard();
    }));
    std::vector<uint8_t> got;
    {
        std::lock_guard<std::mutex> g(vb->lock);
        got = vb->received.front();
    }
    qv::MTE::RTPHeader h;
    EXPECT_TRUE(h.parse(got.data(), static_cast<uint32_t>(got.size())));
    ASSERT_EQ(h.csrcs.size(), 1u);
    EXPECT_EQ(h.csrcs[0] >> 4, a->getSessionId()); // the speaker by its conference session id
    EXPECT_EQ(h.csrcs[0] & 0x0F, 15u);
    EXPECT_EQ(h.payloadSize, 160u);
    EXPECT_GT(bridge.view(sidA).rtpRecv, 0u);
    EXPECT_EQ(bridge.view(sidA).rtpRecvFail, 0u);

    // Hanging up takes the participant out of the bridge.
    a->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return a->reached(7); }));
    ASSERT_TRUE(pumpUntil([&] { return !bridge.view(sidA).known; }));
    EXPECT_TRUE(bridge.view(sidB).known);
    b->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return b->reached(7); }));
    a.reset();
    b.reset();
    TestSupport::drain(loop.ioContext());
    sbc.reset();
}

} // namespace
