// A call offering audio and video through devservice's session border controller: its answer
// places each media in the conference bridge with the line's own keys and names each line's port.
// A video line added by a re-offer leaves the audio line as it was: its port and its SRTP context,
// so a sender whose sequence numbers have wrapped (rollover counter 1) is still understood.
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

// The key of the answer's crypto line for a media line ("audio", "video"); empty when none.
std::string answeredKey(const std::string& answer, const std::string& media)
{
    const size_t line = answer.find("m=" + media + " ");
    if (line == std::string::npos) return {};
    const size_t next = answer.find("\nm=", line);
    const size_t crypto = answer.find(" inline:", line);
    if (crypto == std::string::npos || crypto > next) return {};
    const size_t start = crypto + 8;
    return answer.substr(start, answer.find('\n', start) - start);
}

// One key for the audio and the video line gives both lines one keystream where their SSRCs and
// sequence numbers meet, and so does a key kept for a new context, whose indexes start over.
TEST_F(SbcBridge, EachLineAndEachNewContextOfALineIsAnsweredWithAKeyOfItsOwn)
{
    auto& loop = voiptest::serviceLoop();
    MediaTest::ScopedFakeEngines engines;
    MediaTest::ScopedMediaHalf media(loop);

    auto a = sbctest::dial(*webApi, *sbc, "820", "Ann", 5);
    a->addMedia({{4, qv::MediaState{4, 0, -1}}});
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4); }));
    const uint32_t sid = sidOf(*a);
    ASSERT_TRUE(pumpUntil([&] { return bridge.view(sid).videoRtpPort != 0; })) << sbc->session(sid).lastOffer;
    const std::string first = sbc->session(sid).lastAnswer;
    const std::string audioKey = answeredKey(first, "audio"), videoKey = answeredKey(first, "video");
    ASSERT_EQ(audioKey.size(), 40u) << first;
    ASSERT_EQ(videoKey.size(), 40u) << first;
    EXPECT_NE(audioKey, videoKey);

    a->removeMedia({{4, qv::MediaState{4, 0, -1}}});
    ASSERT_TRUE(pumpUntil([&] { return bridge.view(sid).videoRtpPort == 0; })) << sbc->session(sid).lastOffer;
    a->addMedia({{4, qv::MediaState{4, 0, -1}}});
    ASSERT_TRUE(pumpUntil([&] { return bridge.view(sid).videoRtpPort != 0; })) << sbc->session(sid).lastOffer;
    const std::string again = sbc->session(sid).lastAnswer;
    EXPECT_EQ(answeredKey(again, "audio"), audioKey) << "the audio line keeps its context and key";
    EXPECT_NE(answeredKey(again, "video"), videoKey) << again;
    EXPECT_NE(answeredKey(again, "video"), audioKey);

    a->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return a->reached(7); }));
    a.reset();
}

TEST_F(SbcBridge, AVideoLineAddedMidCallKeepsTheAudioLineAndItsWrappedSequence)
{
    auto& loop = voiptest::serviceLoop();
    MediaTest::ScopedFakeEngines engines;
    engines.factory->carryMedia = true;
    MediaTest::ScopedMediaHalf media(loop);

    auto callers = dialBoth("830");
    auto& a = callers.first;
    auto& b = callers.second;
    ASSERT_TRUE(a && b);
    const uint32_t sidA = sidOf(*a), sidB = sidOf(*b);
    // A's voice from just below the wrap of its sequence numbers.
    Voice send{voiceOf(engines, *a), 65500};
    ASSERT_TRUE(send.channel);
    const auto takenFromA = [&] { return bridge.view(sidA).rtpRecv - bridge.view(sidA).rtpRecvFail; };
    // Past the wrap, every packet taken: the contexts of both ends count one rollover.
    ASSERT_TRUE(pumpUntil([&] {
        if (send.sent < 100) send();
        return takenFromA() >= 100;
    })) << "taken " << takenFromA() << " of " << send.sent << ", failed " << bridge.view(sidA).rtpRecvFail;
    const uint16_t audioPort = bridge.view(sidA).rtpPort;

    a->addMedia({{4, qv::MediaState{4, 0, -1}}});
    ASSERT_TRUE(pumpUntil([&] { return bridge.view(sidA).videoRtpPort != 0; })) << sbc->session(sidA).lastOffer;
    EXPECT_EQ(bridge.view(sidA).rtpPort, audioPort) << "the audio line stays as it was";
    const auto relayedToB = [&] { return bridge.view(sidB).rtpSent; };
    const uint32_t relayed = relayedToB();
    EXPECT_TRUE(pumpUntil([&] {
        send();
        return relayedToB() >= relayed + 20;
    })) << "B gets A's voice after the re-offer: A's packets failed " << bridge.view(sidA).rtpRecvFail;
    EXPECT_EQ(bridge.view(sidA).rtpRecvFail, 0u);

    endBoth(a, b);
}

} // namespace
