// The conference audio agent: active speakers sorted loudest first into the session's state, the
// microphone level, the noise counter and flag, and the warning for speech into a microphone muted
// for more than 10 s, on a clock the test sets.
#include "TKE/Conf/AudioAgent.h"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using TKE::Conf::ASState;
using TKE::Conf::AudioAgent;

namespace {

class AudioAgentTest : public ::testing::Test {
protected:
    ASState::Ptr state = ASState::Ptr::adopt(new ASState());
    uint64_t now = 100000;
    AudioAgent agent{nullptr, [this] { return now; }};
    void SetUp() override { agent.setTarget(state.get()); }
    std::vector<uint64_t> entries()
    {
        ASState::Snapshot s;
        state->copyIfChanged(s);
        return std::vector<uint64_t>(s.entries.begin(), s.entries.begin() + s.count);
    }
    // Speech reports from startMs to lastMs after the mute (every 100 ms), then silence; the test
    // ticks every 250 ms up to untilMs and returns when the warning was first seen (0: never).
    uint64_t speakWhileMuted(uint64_t startMs, uint64_t lastMs, uint64_t untilMs)
    {
        const uint64_t muted = now;
        agent.setMuted(true);
        uint64_t seen = 0;
        for (uint64_t t = 0; t <= untilMs; t += 50) {
            now = muted + t;
            if (t >= startMs && t <= lastMs && t % 100 == 0) agent.onNoiseSuppressionFeedback(true, false);
            if (t > lastMs && t % 100 == 0) agent.onNoiseSuppressionFeedback(false, false);
            if (t % 250 == 0) agent.evaluate();
            if (!seen && state->haveMutedVoice.load()) seen = t;
        }
        return seen;
    }
};

TEST_F(AudioAgentTest, SpeakersAreSortedLoudestFirstWithoutTheIgnoredId)
{
    agent.onActiveSpeakers({{11, 7}, {12, 9}, {13, 3}, {AudioAgent::kIgnoredSpeaker, 50}});
    EXPECT_EQ(entries(),
              (std::vector<uint64_t>{uint64_t(9) << 32 | 12, uint64_t(7) << 32 | 11, uint64_t(3) << 32 | 13}));
    agent.onActiveSpeakers({{AudioAgent::kIgnoredSpeaker, 5}});
    EXPECT_TRUE(entries().empty());
    agent.onAudioLevels(6, 2);
    EXPECT_EQ(state->micLevel.load(), 6u);
}

TEST_F(AudioAgentTest, TheMutedVoiceWarningFollowsSpeechAfterTenSecondsOfMute)
{
    struct Case {
        uint64_t start, last, until, warnedAt;
    };
    // Speech 5-6 s after muting ends at 8 s: no warning. From 9 s: the first tick after 10 s. From
    // 11 s: at once.
    const Case cases[] = {{5000, 6000, 9500, 0}, {9000, 9100, 12500, 10250}, {11000, 11000, 11500, 11000}};
    for (const Case& c : cases) {
        agent.setMuted(false);
        agent.onNoiseSuppressionFeedback(false, false);
        now += 60000;
        agent.evaluate();
        EXPECT_EQ(speakWhileMuted(c.start, c.last, c.until), c.warnedAt) << "speech from " << c.start;
    }
    // Unmuting clears the warning at once.
    ASSERT_TRUE(state->haveMutedVoice.load());
    agent.setMuted(false);
    EXPECT_FALSE(state->haveMutedVoice.load());
}

TEST_F(AudioAgentTest, NoiseCountsOnlyWhileNotMutedAndABurstOfSpeechLastsThreeSeconds)
{
    agent.onNoiseSuppressionFeedback(false, true);
    agent.onNoiseSuppressionFeedback(false, true);
    EXPECT_EQ(state->noiseCount.load(), 2u);
    EXPECT_TRUE(state->haveNoise.load());
    agent.setMuted(true);
    agent.onNoiseSuppressionFeedback(false, true);
    EXPECT_EQ(state->noiseCount.load(), 2u);
    EXPECT_FALSE(state->haveNoise.load());

    // Muted long ago: a burst of speech at t keeps counting until t + 3 s, then ends.
    now += 20000;
    const uint64_t t = now;
    agent.onNoiseSuppressionFeedback(true, false);
    EXPECT_TRUE(state->haveMutedVoice.load());
    now = t + 100;
    agent.onNoiseSuppressionFeedback(false, false);
    now = t + 2900;
    agent.evaluate();
    EXPECT_TRUE(state->haveMutedVoice.load());
    now = t + 3000;
    agent.evaluate();
    EXPECT_FALSE(state->haveMutedVoice.load());
}

TEST(AudioAgentTimer, WithATargetTheAgentEvaluatesOnItsLoopAndStopsWithout)
{
    boost::asio::io_context io;
    uint64_t now = 50000;
    ASState::Ptr state = ASState::Ptr::adopt(new ASState());
    AudioAgent agent(&io, [&now] { return now; });
    agent.setMuted(true);
    agent.setTarget(state.get());
    now += 1000;
    agent.onNoiseSuppressionFeedback(true, false); // speech, but muted for only 1 s
    EXPECT_FALSE(state->haveMutedVoice.load());
    now += 10000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!state->haveMutedVoice.load() && std::chrono::steady_clock::now() < deadline)
        io.run_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(state->haveMutedVoice.load()) << "the timer evaluated";
    agent.setTarget(nullptr);
    io.restart();
    io.poll(); // the cancelled wait ends
    EXPECT_TRUE(io.stopped()) << "no timer left";
}

} // namespace
