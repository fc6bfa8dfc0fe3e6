// A call offering audio and video through devservice's session border controller: its answer
// places each media in the conference bridge with the line's own keys and names each line's port.
#include "../../../voip/tests/MediaTestSupport/FakeEngines.h"
#include "../../../voip/tests/MediaTestSupport/ScopedMediaHalf.h"
#include "SbcBridgeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using voiptest::pumpUntil;

TEST_F(SbcBridge, AnAnsweredVideoLineGetsItsOwnBridgePort)
{
    auto& loop = voiptest::serviceLoop();
    MediaTest::ScopedFakeEngines engines;
    MediaTest::ScopedMediaHalf media(loop);

    auto a = sbctest::dial(*webApi, *sbc, "810", "Ann", 5);
    a->addMedia({{4, qv::MediaState{4, 0, -1}}});
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4); }));
    const uint32_t sid = sidOf(*a);
    ASSERT_TRUE(pumpUntil([&] { return bridge.view(sid).videoRtpPort != 0; })) << sbc->session(sid).lastOffer;
    const auto view = bridge.view(sid);
    EXPECT_NE(view.videoRtpPort, view.rtpPort);
    const std::string answer = sbc->session(sid).lastAnswer;
    EXPECT_NE(answer.find("m=audio " + std::to_string(view.rtpPort) + " "), std::string::npos) << answer;
    EXPECT_NE(answer.find("m=video " + std::to_string(view.videoRtpPort) + " "), std::string::npos) << answer;
    a->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return a->reached(7); }));
    ASSERT_TRUE(pumpUntil([&] { return !bridge.view(sid).known; }));
    a.reset();
}

} // namespace
