/*
 * Drives the audio state against a fake device module, one 10 ms block per step, and checks both
 * directions of a call. runCapture sends microphone blocks through the processing module to the
 * registered sinks, while runPlayout pulls frames from the registered sources through the mixer to
 * the speaker, where takePlayed collects them. Adding and removing streams is also what starts and
 * stops the device. Signals are recognised by the sign changes of a 1 kHz tone, echo by its mean
 * power.
 */
#include "Media/Audio/AudioState.h"

#include "Media/Audio/Devices/FakeAudioDeviceModule.h"

#include "FakeAudioPipeline.h"
#include "WavBytes.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

#include <cmath>
#include <random>

namespace {

using namespace Media::Audio;
using Devices::FakeAudioDeviceModule;

class CollectingSink final : public AudioSendSink {
public:
    explicit CollectingSink(int rate = 0) : rate(rate) {}
    void sendAudioData(const Frame& frame) override { frames.push_back(frame); }
    int sendSampleRate() const override { return rate; }
    int rate;
    // One entry for each delivered block, so the size counts the 10 ms blocks that reached this
    // sink.
    std::vector<Frame> frames;
};

// A far end at 16 kHz: a 1 kHz tone with some noise.
class FarEnd final : public Mixer::AudioMixer::Source {
public:
    // Ignores the requested rate and makes 160 mono samples at 16 kHz. Each call moves the tone
    // and the noise on, so the samples depend only on how many calls came before.
    FrameKind getAudioFrame(int, Frame& frame) override
    {
        static_cast<void>(frame.reset(16000, 1));
        for (int16_t& s : frame.samples())
            s = int16_t(8000 * std::sin(2 * M_PI * 1000 * double(m_n++) / 16000) + m_noise(m_gen));
        return FrameKind::Normal;
    }
    uint32_t ssrc() const override { return 42; }
    int preferredSampleRate() const override { return 16000; }

private:
    long m_n = 0;
    // The fixed seed makes two instances return the same samples call for call; the echo control
    // test compares against a second instance for that reason.
    std::mt19937 m_gen{5};
    std::normal_distribution<double> m_noise{0, 300};
};

// Counts neighbouring samples of opposite sign, with zero taken as positive. Ten periods of 1 kHz
// in 10 ms give twenty changes, or one fewer when a crossing falls on the block's edge. Fewer than
// two samples give 0.
int signChanges(std::span<const int16_t> s)
{
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

using Pipeline = MediaTest::FakeAudioPipeline;

Pipeline withCanceller(FakeAudioDeviceModule::Options options, bool canceller)
{
    Processing::AudioProcessing::Config config;
    config.echoCanceller.enabled = canceller;
    return Pipeline(std::move(options), config);
}

TEST(AudioStateTest, CaptureRunsFromTheMicrophoneToEverySendingStream)
{
    Pipeline p;
    CollectingSink a, b;
    EXPECT_FALSE(p.adm->recording());
    p.state->addSendingStream(&a);
    p.state->addSendingStream(&b);
    EXPECT_TRUE(p.adm->recording());
    p.adm->runCapture(10);
    ASSERT_EQ(a.frames.size(), 10u);
    ASSERT_EQ(b.frames.size(), 10u);
    EXPECT_EQ(a.frames.back().sampleRate(), 48000);
    // The fake microphone's 1 kHz tone: twenty sign changes in 10 ms.
    EXPECT_NEAR(signChanges(a.frames.back().samples()), 20, 1);
    p.state->removeSendingStream(&a);
    // One stream is still registered, so the device must go on recording; only the last removal
    // stops it.
    EXPECT_TRUE(p.adm->recording());
    p.state->removeSendingStream(&b);
    EXPECT_FALSE(p.adm->recording());
    // The device has stopped, so this block must reach no sink and the count stays at 10.
    p.adm->runCapture(1);
    EXPECT_EQ(b.frames.size(), 10u);
}

TEST(AudioStateTest, PlayoutRunsFromTheMixerToTheSpeakerWhileStreamsReceive)
{
    Pipeline p;
    FarEnd far;
    EXPECT_FALSE(p.adm->playing());
    p.state->addReceivingStream(&far);
    EXPECT_TRUE(p.adm->playing());
    p.adm->runPlayout(10);
    // Ten blocks of 480 samples at 48 kHz.
    std::vector<int16_t> played = p.adm->takePlayed(4800);
    ASSERT_EQ(played.size(), 4800u);
    // Looks at the last 480 samples only, the tenth block, so the start of playout does not count.
    EXPECT_NEAR(signChanges(std::span<const int16_t>(played).subspan(4320)), 20, 2);
    // The source stays registered while playout is switched off, which is why switching it on
    // again restarts the device without adding the stream anew.
    p.state->setPlayout(false);
    EXPECT_FALSE(p.adm->playing());
    p.state->setPlayout(true);
    EXPECT_TRUE(p.adm->playing());
    p.state->removeReceivingStream(&far);
    EXPECT_FALSE(p.adm->playing());
}

TEST(AudioStateTest, CaptureIsProcessedAtTheHighestRateASinkEncodesAt)
{
    struct Case {
        std::vector<int> sinkRates;
        int expected;
    };
    // 0: the sink takes the capture rate. 24 kHz rounds up to 32 kHz; nothing goes above the device.
    const Case cases[] = {{{16000}, 16000}, {{8000, 16000}, 16000}, {{16000, 0}, 48000},
                          {{24000}, 32000}, {{96000}, 48000}, {{8000}, 8000}};
    for (const Case& c : cases) {
        Pipeline p;
        // The state is given raw pointers, so each sink has its own allocation and keeps its
        // address when the vector grows.
        std::vector<std::unique_ptr<CollectingSink>> sinks;
        for (int r : c.sinkRates) {
            sinks.push_back(std::make_unique<CollectingSink>(r));
            p.state->addSendingStream(sinks.back().get());
        }
        p.adm->runCapture(5);
        for (const auto& sink : sinks) {
            ASSERT_EQ(sink->frames.size(), 5u);
            // All sinks get the one common rate: with 8000 and 16000 registered, the 8 kHz sink
            // receives 16 kHz frames too.
            EXPECT_EQ(sink->frames.back().sampleRate(), c.expected) << c.sinkRates.size() << " sinks";
            // Still the microphone's 1 kHz tone: twenty sign changes in 10 ms.
            EXPECT_NEAR(signChanges(sink->frames.back().samples()), 20, 1);
        }
        EXPECT_EQ(p.state->processing()->processingRate(), c.expected);
        for (const auto& sink : sinks) p.state->removeSendingStream(sink.get());
    }
}

// An echo control that keeps the render blocks it is given.
class RecordingEchoControl final : public Processing::EchoControl {
public:
    // Keeps a reference to the caller's vector, which must outlive this object.
    explicit RecordingEchoControl(std::vector<std::vector<float>>& render) : m_render(render) {}
    void analyzeRender(Processing::AudioBuffer& render) override
    {
        // Copies the first channel, so the block stays available after the call returns.
        m_render.emplace_back(render.channel(0), render.channel(0) + render.frames());
    }
    void analyzeCapture(Processing::AudioBuffer&) override {}
    void processCapture(Processing::AudioBuffer&, bool) override {}
    Metrics metrics() const override { return {}; }
    void setAudioBufferDelay(int) override {}

private:
    std::vector<std::vector<float>>& m_render;
};

// The processing module makes its echo control itself through this factory; the shared vector is
// how the test gets at the blocks that control receives.
class RecordingEchoFactory final : public Processing::EchoControlFactory {
public:
    explicit RecordingEchoFactory(std::vector<std::vector<float>>& render) : m_render(render) {}
    std::unique_ptr<Processing::EchoControl> create(int) override
    {
        return std::make_unique<RecordingEchoControl>(m_render);
    }

private:
    std::vector<std::vector<float>>& m_render;
};

// A 16 kHz far end with a 16 kHz send stream: the echo control gets the far end's own samples
// (not a 16 → 48 → 16 kHz round trip), and the speaker still plays it at 48 kHz.
TEST(AudioStateTest, TheFarEndReachesTheEchoControlAtItsOwnRateUnconverted)
{
    // Declared first and so destroyed last, after the objects that hold references to it.
    std::vector<std::vector<float>> render;
    FakeAudioDeviceModule::Options options;
    options.clock = FakeAudioDeviceModule::Clock::Manual;
    auto adm = makeRef<FakeAudioDeviceModule>(options);
    adm->init();
    auto processing = Processing::AudioProcessingBuilder()
                          .setEchoControlFactory(std::make_unique<RecordingEchoFactory>(render))
                          .create();
    auto state = makeRef<AudioState>(AudioState::Config{makeRef<Mixer::AudioMixer>(), processing, adm});
    // copy is never registered; it repeats the sequence of far to give the expected samples.
    FarEnd far, copy;
    CollectingSink sink(16000);
    state->addSendingStream(&sink);
    adm->runCapture(1); // the processing module takes its 16 kHz rate and makes the echo control
    // Added only after the capture block, so that the echo control exists before the first far-end
    // frame is pulled and all five blocks are recorded.
    state->addReceivingStream(&far);
    adm->runPlayout(5);
    ASSERT_EQ(render.size(), 5u);
    for (const auto& block : render) {
        Frame expected;
        copy.getAudioFrame(16000, expected);
        ASSERT_EQ(block.size(), 160u);
        // Exact equality is meant: a float holds every 16-bit value, while a rate conversion would
        // alter the samples.
        for (size_t i = 0; i < block.size(); ++i) ASSERT_EQ(block[i], float(expected.samples()[i])) << i;
    }
    std::vector<int16_t> played = adm->takePlayed(2400);
    ASSERT_EQ(played.size(), 2400u);
    EXPECT_NEAR(signChanges(std::span<const int16_t>(played).subspan(1920)), 20, 2);
    state->removeReceivingStream(&far);
    state->removeSendingStream(&sink);
}

// The speaker's sound comes back into the microphone 40 ms later at a third of its level.
double residualEchoDb(bool canceller, int sinkRate = 0)
{
    FakeAudioDeviceModule::Options options;
    // Silences the microphone's own tone, so that the echo is all the capture holds.
    options.toneAmplitude = 0;
    Pipeline p = withCanceller(options, canceller);
    p.adm->setEchoPath(40, 1.0 / 3);
    FarEnd far;
    CollectingSink sink(sinkRate);
    p.state->addReceivingStream(&far);
    p.state->addSendingStream(&sink);
    double echo = 0, out = 0;
    for (int block = 0; block < 500; ++block) {
        p.adm->runPlayout(1);
        // Drained in every round, so that played holds just this block's 480 samples.
        std::vector<int16_t> played = p.adm->takePlayed(480);
        p.adm->runCapture(1);
        // The first four seconds are left for the filter to adapt; the last 100 blocks are
        // measured. A third of the amplitude is a ninth of the power, hence the division by 9. The
        // echo heard now was played 40 ms earlier, but the tone is steady, so the current block's
        // power serves as well.
        if (block >= 400) {
            // Mean powers: the sink's frames may be at another rate than the speaker's.
            for (int16_t s : played) echo += double(s) * s / 9 / double(played.size());
            const auto captured = sink.frames.back().samples();
            for (int16_t s : captured) out += double(s) * s / double(captured.size());
        }
    }
    // The floor of 1 avoids a division by zero when the capture is fully silent.
    return 10 * std::log10(echo / std::max(out, 1.0));
}

TEST(AudioStateTest, EchoOfTheSpeakerIsCancelledInTheCapture)
{
    // Measured: about 37 dB with the canceller, 0 dB without.
    EXPECT_GT(residualEchoDb(true), 25.0);
    EXPECT_LT(residualEchoDb(false), 1.0);
    // A wide-band sink: the canceller runs at 16 kHz.
    EXPECT_GT(residualEchoDb(true, 16000), 25.0);
}

TEST(AudioStateTest, AnalogGainControlMovesTheDeviceMicrophoneVolume)
{
    // A loud microphone: a file of a slowly modulated tone near full scale, looped.
    TestSupport::TempDir dir;
    MediaTest::WavSpec wav;
    wav.rate = 48000;
    // One second holds whole periods of both 440 Hz and 3 Hz, so the loop joins without a jump.
    // The envelope runs from 0.2 to 1.0, which keeps the peak at 30000, within 16 bits.
    for (int i = 0; i < 48000; ++i)
        wav.samples.push_back(int16_t(30000 * std::sin(2 * M_PI * 440 * i / 48000.0) *
                                      (0.6 + 0.4 * std::sin(2 * M_PI * 3 * i / 48000.0))));
    std::vector<uint8_t> bytes = MediaTest::wavBytes(wav);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the pipeline is built.
    std::ofstream(dir.file("loud.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    FakeAudioDeviceModule::Options options;
    options.wavPath = dir.file("loud.wav");
    Pipeline p(options);
    auto* agc = p.state->processing()->gainControl();
    ASSERT_EQ(agc->setMode(Processing::GainControl::kAdaptiveAnalog), 0);
    ASSERT_EQ(agc->enable(true), 0);
    CollectingSink sink;
    p.state->addSendingStream(&sink);
    uint32_t before = 0;
    p.adm->microphoneVolume(before);
    // Ten seconds of loud input give the gain control time to act; only the direction of the
    // volume change is checked, not its size.
    p.adm->runCapture(1000);
    uint32_t after = 0;
    p.adm->microphoneVolume(after);
    EXPECT_LT(after, before);
}

} // namespace
