// Echo control of the voice channel's processing module on a simulated echo path, and the trace
// sink of the media layer's log.
#include "Media/Audio/Mixer/WavFileSource.h"
#include "Media/Audio/Processing/AudioProcessingBuilder.h"
#include "VoE/EchoControl.h"
#include "VoE/EchoControlFactory.h"
#include "VoE/Channel.h"
#include "VoE/Tracer.h"

#include "../../../media/tests/TestTone.h"
#include "Log/Levels.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "../VoESupport/VoEFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

using namespace qv::VoE;

namespace {

// The threshold the media layer's own canceller test holds (25 dB after five seconds).
constexpr double kMinErleDb = 25.0;

// Far end: a 1 kHz tone; the room returns it 40 ms later at a third of its level.
double erleAfter(Media::Audio::Processing::AudioProcessing& apm, int rate, int seconds)
{
    std::deque<Media::Audio::Frame> room;
    double heard = 0, sent = 0;
    for (int b = 0; b < seconds * 100; ++b) {
        Media::Audio::Frame far = MediaTest::toneFrame(1000, rate, size_t(b) * size_t(rate / 100));
        apm.processReverseStream(far);
        room.push_back(far);
        Media::Audio::Frame mic;
        static_cast<void>(mic.reset(rate, 1));
        if (room.size() > 4) {
            for (size_t i = 0; i < mic.sampleCount(); ++i) mic.samples()[i] = int16_t(room.front().samples()[i] / 3);
            room.pop_front();
        }
        const Media::Audio::Frame before = mic;
        apm.processStream(mic);
        if (b < (seconds - 1) * 100) continue;
        for (size_t i = 0; i < mic.sampleCount(); ++i) {
            heard += double(before.samples()[i]) * before.samples()[i];
            sent += double(mic.samples()[i]) * mic.samples()[i];
        }
    }
    return 10 * std::log10(heard / std::max(sent, 1.0));
}

TEST(VoEEchoControlTest, TheChannelsEchoControlRemovesTheFarEnd)
{
    for (int rate : {16000, 48000}) {
        SCOPED_TRACE(rate);
        // The module's own canceller stays off, as the voice-quality routine leaves it.
        auto apm = Media::Audio::Processing::AudioProcessingBuilder()
                       .setEchoControlFactory(std::make_unique<EchoControlFactory>(nullptr))
                       .create();
        EXPECT_GT(erleAfter(*apm, rate, 5), kMinErleDb);
        auto stats = apm->statistics();
        ASSERT_TRUE(stats.echoReturnLossEnhancement.has_value());
        EXPECT_GT(*stats.echoReturnLossEnhancement, kMinErleDb);
    }
}

// The voice-quality setting's echo control (ZN_VOE_EC_DISABLE turns it off) holds for a call
// channel's own echo control, as the engine applies the setting to the channel's module.
class VoEEchoSwitchTest : public VoETest::EngineFixture {};

TEST_F(VoEEchoSwitchTest, TheEnvironmentSwitchTurnsAChannelsEchoControlOffAndTheSettingOnAgain)
{
    TestSupport::ScopedEnv off("ZN_VOE_EC_DISABLE", "1");
    auto engine = start();
    auto channel = engine->createChannel();
    ASSERT_TRUE(channel);
    auto apm = Media::Audio::Processing::AudioProcessingBuilder()
                   .setEchoControlFactory(std::make_unique<EchoControlFactory>(channel.get()))
                   .create();
    ASSERT_FALSE(engine->getVQEConfig().ec_enabled);
    engine->applyVQEConfig(channel.get(), *apm);
    // The echo passes (the gain control and the high-pass filter still run).
    EXPECT_LT(std::abs(erleAfter(*apm, 16000, 3)), 6.0);
    EXPECT_EQ(apm->statistics().echoReturnLossEnhancement.value_or(0), 0.0);
    EXPECT_EQ(log.countContaining("echo control off"), 1u);

    // Without the switch the setting turns it on again: the canceller starts and removes the echo.
    ::unsetenv("ZN_VOE_EC_DISABLE");
    VQEConfig v = engine->getVQEConfig();
    v.ec_enabled = true;
    engine->setVQEConfig(v);
    engine->applyVQEConfig(channel.get(), *apm);
    EXPECT_GT(erleAfter(*apm, 16000, 5), kMinErleDb);
    EXPECT_EQ(log.countContaining("echo control on"), 1u);
    channel.reset();
}

TEST(VoEEchoControlTest, BelowSixteenKilohertzAudioPassesUnchanged)
{
    TestSupport::LogCapture log;
    EchoControl control(8000, nullptr);
    control.setAudioBufferDelay(40);
    Media::Audio::Processing::AudioBuffer buffer(8000, 1);
    for (size_t i = 0; i < buffer.frames(); ++i) buffer.channel(0)[i] = 1000.f;
    control.analyzeRender(buffer);
    control.processCapture(buffer, false);
    EXPECT_FALSE(control.hasCanceller());
    EXPECT_EQ(buffer.channel(0)[10], 1000.f);
    EXPECT_EQ(control.metrics().echoReturnLossEnhancement, 0);
    EXPECT_EQ(log.countContaining("VoE::EchoControl::init("), 0u);
}

TEST(VoETracerTest, TheLevelPicksTheSeveritiesAndLinesLoseTheirLineFeed)
{
    using Media::Audio::TraceLog;
    using S = Media::Audio::TraceSeverity;
    TestSupport::LogCapture log;
    Tracer::setTraceLevel(3);
    Tracer::attach();
    TraceLog::setLogThreads(false);
    TraceLog::write(S::Info, "quiet\n");
    TraceLog::write(S::Error, "abc\n");
    EXPECT_TRUE(log.has(Log::FLT, "[WEBRTC] abc"));
    EXPECT_EQ(log.countContaining("quiet"), 0u);
    EXPECT_EQ(log.count("[WEBRTC] abc"), 1u);

    Tracer::setTraceLevel(0);
    Tracer::attach();
    TraceLog::setLogThreads(false);
    TraceLog::write(S::Verbose, "all\n");
    TraceLog::write(S::Warning, "careful\n");
    EXPECT_TRUE(log.has(Log::DBG, "[WEBRTC] all"));
    EXPECT_TRUE(log.has(Log::WRN, "[WEBRTC] careful"));
    Tracer::detach();
    TraceLog::write(S::Error, "gone\n");
    EXPECT_EQ(log.countContaining("gone"), 0u);
    Tracer::setTraceLevel(3);
}

class VoEMediaTraceTest : public VoETest::EngineFixture {
protected:
    // The media layer's warning for a sound it cannot open, as the log holds it.
    std::vector<TestSupport::LogCapture::Record> missingSoundWarnings()
    {
        TestSupport::TempDir dir("tk-voe-trace");
        Media::Audio::Mixer::WavFileSource source(dir.file("none.wav"), Media::Audio::Mixer::WavFileSource::Loop::No);
        std::vector<TestSupport::LogCapture::Record> out;
        for (const auto& r : log.records())
            if (r.text.find("WavFileSource: cannot play") != std::string::npos) out.push_back(r);
        log.clear();
        return out;
    }
};

TEST_F(VoEMediaTraceTest, TheMediaLayersMessagesReachTheLogThroughTheEnginesSinkAtItsTraceLevel)
{
    EXPECT_TRUE(missingSoundWarnings().empty()); // no voice engine: no sink
    start();
    EXPECT_TRUE(missingSoundWarnings().empty()); // errors only
    qv::VoE::Engine::destroyInstance();
    {
        TestSupport::ScopedEnv trace("ZN_VOE_WEBRTC_TRACE", "1");
        start();
    }
    const auto warnings = missingSoundWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].level, Log::WRN);
    EXPECT_EQ(warnings[0].text.rfind("[WEBRTC] [", 0), 0u) << warnings[0].text; // with the thread id
    qv::VoE::Engine::destroyInstance();
    EXPECT_TRUE(missingSoundWarnings().empty());
    Tracer::setTraceLevel(3);
}

} // namespace
