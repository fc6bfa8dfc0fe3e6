/*
 * Runs generated 10 ms frames through audio processing modules and compares what comes out with
 * what went in. Processing works in place, so a test that needs the input copies the frame or
 * measures its energy first. The echo control and post-processing doubles belong to the module
 * once built, and report through references to the test's locals, which are therefore declared
 * before the module. The last tests go below the module and check how its buffer converts between
 * float and 16-bit samples.
 */
#include "Media/Audio/Processing/AudioProcessing.h"
#include "Media/Audio/Processing/AudioBuffer.h"

#include "Media/Audio/Processing/AudioProcessingBuilder.h"
#include "Media/Audio/Processing/EchoControlFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

namespace {

using namespace Media::Audio;
using namespace Media::Audio::Processing;

// Makes one mono frame and moves n on by its length, 480 at 48 kHz, so the next call with the same
// n continues the wave without a click. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value.
Frame tone(int rate, double amplitude, long& n, double hz = 1000)
{
    Frame f;
    EXPECT_TRUE(f.reset(rate, 1));
    for (int16_t& s : f.samples()) s = int16_t(amplitude * std::sin(2 * M_PI * hz * double(n++) / rate));
    return f;
}

// A sum of squares, not a mean, so two results compare only over equal numbers of samples.
double energy(const Frame& f)
{
    double e = 0;
    for (int16_t s : f.samples()) e += double(s) * s;
    return e;
}

TEST(AudioProcessingTest, SettersRefuseValuesOutsideTheirRange)
{
    auto apm = AudioProcessingBuilder().create();
    // Sets a known level first, so that a refused value that got stored anyway would show in the
    // reads below.
    EXPECT_EQ(apm->noiseSuppression()->setLevel(NoiseSuppression::kVeryHigh), kNoError);
    for (int bad : {-1, 4}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(apm->noiseSuppression()->setLevel(NoiseSuppression::Level(bad)), kBadParameterError);
        EXPECT_EQ(apm->noiseSuppression()->level(), NoiseSuppression::kVeryHigh);
        EXPECT_EQ(apm->voiceDetection()->setLikelihood(VoiceDetection::Likelihood(bad)), kBadParameterError);
    }
    EXPECT_EQ(apm->gainControl()->setMode(GainControl::kFixedDigital), kNoError);
    for (int bad : {-1, 3}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(apm->gainControl()->setMode(GainControl::Mode(bad)), kBadParameterError);
        EXPECT_EQ(apm->gainControl()->mode(), GainControl::kFixedDigital);
    }
    // Both neighbours of the range 0 to 255 are refused, and its top is accepted.
    EXPECT_NE(apm->gainControl()->setStreamAnalogLevel(256), kNoError);
    EXPECT_NE(apm->gainControl()->setStreamAnalogLevel(-1), kNoError);
    EXPECT_EQ(apm->gainControl()->setStreamAnalogLevel(255), kNoError);
}

TEST(AudioProcessingTest, RefusesRatesTheLibraryDoesNotProcess)
{
    auto apm = AudioProcessingBuilder().create();
    long n = 0;
    Frame f = tone(44100, 1000, n);
    const Frame before = f;
    EXPECT_EQ(apm->processStream(f), kBadSampleRateError);
    EXPECT_EQ(apm->processReverseStream(f), kBadSampleRateError);
    EXPECT_TRUE(std::equal(f.samples().begin(), f.samples().end(), before.samples().begin()));
    // A refused rate must not set the module up either, so no processing rate has been taken on.
    EXPECT_EQ(apm->processingRate(), 0);
}

TEST(AudioProcessingTest, LevelEstimateIsTheOutputRmsInDbfs)
{
    struct Case {
        double amplitude;
        int dbfs;
    };
    // A sine's RMS is 3 dB under its peak.
    const Case cases[] = {{32767, -3}, {3277, -23}, {328, -43}};
    // For 3277 the peak is 20 * log10(3277 / 32767), about -20 dB, and the sine's 3 dB bring it to
    // -23.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amplitude);
        auto apm = AudioProcessingBuilder().create();
        AudioProcessing::Config config;
        config.levelEstimation.enabled = true;
        apm->applyConfig(config);
        long n = 0;
        for (int i = 0; i < 50; ++i) {
            Frame f = tone(48000, c.amplitude, n);
            ASSERT_EQ(apm->processStream(f), kNoError);
        }
        AudioProcessing::Statistics stats = apm->statistics();
        ASSERT_TRUE(stats.outputRmsDbfs.has_value());
        EXPECT_NEAR(*stats.outputRmsDbfs, c.dbfs, 1);
    }
    // With estimation off the value is absent, not a number that could be read as a level.
    auto off = AudioProcessingBuilder().create();
    EXPECT_FALSE(off->statistics().outputRmsDbfs.has_value());
}

TEST(AudioProcessingTest, AnalogGainControlMovesTheMicrophoneLevelTowardsTheTarget)
{
    struct Case {
        double amplitude;
        bool raises;
    };
    // Both cases start from level 100, well inside the range, so the control has room to move
    // either way.
    const Case cases[] = {{1000, true}, {30000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amplitude);
        auto apm = AudioProcessingBuilder().create();
        ASSERT_EQ(apm->gainControl()->setMode(GainControl::kAdaptiveAnalog), kNoError);
        ASSERT_EQ(apm->gainControl()->enable(true), kNoError);
        long n = 0;
        int level = 100;
        // Ten seconds of a slowly modulated tone; the device reports its level now and then and
        // the blocks between still pass.
        for (int i = 0; i < 1000; ++i) {
            Frame f = tone(16000, c.amplitude, n, 440);
            // Scales the tone by 0.2 to 1.0 three times a second. The factor does not exceed 1, so
            // even 30000 cannot overflow. n already stands past this frame, which shifts the
            // envelope by one frame but leaves it unbroken.
            for (size_t k = 0; k < f.samples().size(); ++k)
                f.samples()[k] =
                    int16_t(f.samples()[k] * (0.6 + 0.4 * std::sin(2 * M_PI * 3 * double(n + long(k)) / 16000)));
            if (i % 10 == 0) {
                // Hands back the level last recommended, as a device that had followed the advice
                // would; this closes the control loop.
                ASSERT_EQ(apm->gainControl()->setStreamAnalogLevel(level), kNoError);
            }
            ASSERT_EQ(apm->processStream(f), kNoError);
            // Read after every block, so recommendations between two reports are carried on to the
            // next one.
            level = apm->gainControl()->streamAnalogLevel();
        }
        if (c.raises)
            EXPECT_GT(level, 100);
        else
            EXPECT_LT(level, 100);
    }
}

TEST(AudioProcessingTest, NoiseSuppressionAndHighPassFilterTakeWhatTheyShould)
{
    // A fixed seed keeps the noise the same from run to run.
    std::mt19937 gen(3);
    std::normal_distribution<double> noise(0, 1000);
    auto ns = AudioProcessingBuilder().create();
    ASSERT_EQ(ns->noiseSuppression()->setLevel(NoiseSuppression::kHigh), kNoError);
    ASSERT_EQ(ns->noiseSuppression()->enable(true), kNoError);
    // A second module, so that the filter and the noise suppression are each measured alone.
    auto hpf = AudioProcessingBuilder().create();
    AudioProcessing::Config config;
    config.highPassFilter.enabled = true;
    hpf->applyConfig(config);
    double noiseIn = 0, noiseOut = 0, dcOut = 0;
    for (int i = 0; i < 200; ++i) {
        Frame f;
        ASSERT_TRUE(f.reset(16000, 1));
        for (int16_t& s : f.samples()) s = int16_t(noise(gen));
        Frame dc;
        ASSERT_TRUE(dc.reset(16000, 1));
        for (int16_t& s : dc.samples()) s = 4000;
        // Must come before processStream, which overwrites the frame. The first 100 blocks, one
        // second, are left out while the suppressor settles.
        if (i >= 100) noiseIn += energy(f);
        ASSERT_EQ(ns->processStream(f), kNoError);
        ASSERT_EQ(hpf->processStream(dc), kNoError);
        if (i >= 100) {
            noiseOut += energy(f);
            dcOut += energy(dc);
        }
    }
    // 6 dB means that less than about a quarter of the noise energy is left.
    EXPECT_GT(10 * std::log10(noiseIn / noiseOut), 6.0);
    // The constant input's energy is 100 blocks of 160 samples at 4000 squared; no more than a
    // thousandth of it, 30 dB down, may remain.
    EXPECT_LT(dcOut, 100 * 4000.0 * 4000.0 * 160 / 1000);
}

// With every step off a call's 48 kHz capture goes out sample for sample as it came; a step
// switched on later works on the blocks from then on.
TEST(AudioProcessingTest, CaptureWithNoStepOnGoesOutUntouched)
{
    std::mt19937 gen(5);
    std::normal_distribution<double> noise(0, 1000);
    auto apm = AudioProcessingBuilder().create();
    long n = 0;
    for (int i = 0; i < 20; ++i) {
        Frame f = tone(48000, 8000, n);
        // The sum is limited before the cast because converting a double outside the 16-bit range
        // is undefined.
        for (int16_t& s : f.samples()) s = int16_t(std::clamp(s + noise(gen), -32768.0, 32767.0));
        const Frame in = f;
        ASSERT_EQ(apm->processStream(f), kNoError);
        // Exact equality: even a conversion through filters that rebuilt the signal closely would
        // fail here.
        ASSERT_TRUE(std::equal(in.samples().begin(), in.samples().end(), f.samples().begin())) << "block " << i;
    }
    ASSERT_EQ(apm->noiseSuppression()->setLevel(NoiseSuppression::kHigh), kNoError);
    // Switched on in the module that has already run 20 blocks, not in a fresh one.
    ASSERT_EQ(apm->noiseSuppression()->enable(true), kNoError);
    double noiseIn = 0, noiseOut = 0;
    for (int i = 0; i < 200; ++i) {
        Frame f;
        ASSERT_TRUE(f.reset(48000, 1));
        for (int16_t& s : f.samples()) s = int16_t(noise(gen));
        if (i >= 100) noiseIn += energy(f);
        ASSERT_EQ(apm->processStream(f), kNoError);
        if (i >= 100) noiseOut += energy(f);
    }
    // 3 dB means that about half of the noise energy is gone.
    EXPECT_GT(10 * std::log10(noiseIn / noiseOut), 3.0);
}

// An echo control switched off is spared both streams' blocks, and the capture goes out untouched;
// switched on it has them again.
class SwitchedEchoControl final : public EchoControl {
public:
    // The flag is held by reference, so flipping the test's variable reaches a control that
    // already exists.
    SwitchedEchoControl(bool& on, int& calls) : m_on(on), m_calls(calls) {}
    void analyzeRender(AudioBuffer&) override { ++m_calls; }
    void analyzeCapture(AudioBuffer&) override { ++m_calls; }
    void processCapture(AudioBuffer&, bool) override { ++m_calls; }
    Metrics metrics() const override { return {}; }
    void setAudioBufferDelay(int) override {}
    // The module learns from this whether to hand over blocks; the counters above show whether it
    // did.
    bool active() const override { return m_on; }

private:
    bool& m_on;
    int& m_calls;
};

class SwitchedEchoFactory final : public EchoControlFactory {
public:
    SwitchedEchoFactory(bool& on, int& calls) : m_on(on), m_calls(calls) {}
    // Every control made shares the one flag and counter, so the count would survive the module
    // creating its control anew.
    std::unique_ptr<EchoControl> create(int) override { return std::make_unique<SwitchedEchoControl>(m_on, m_calls); }

private:
    bool& m_on;
    int& m_calls;
};

TEST(AudioProcessingTest, AnEchoControlSwitchedOffIsSparedTheBlocks)
{
    bool on = false;
    int calls = 0;
    auto apm = AudioProcessingBuilder().setEchoControlFactory(std::make_unique<SwitchedEchoFactory>(on, calls)).create();
    // Render and capture have a counter each, so both tones run on smoothly whatever the other
    // stream does.
    long n = 0, m = 0;
    for (int i = 0; i < 10; ++i) {
        Frame render = tone(48000, 8000, m, 700);
        ASSERT_EQ(apm->processReverseStream(render), kNoError);
        Frame f = tone(48000, 8000, n);
        const Frame in = f;
        ASSERT_EQ(apm->processStream(f), kNoError);
        ASSERT_TRUE(std::equal(in.samples().begin(), in.samples().end(), f.samples().begin())) << "block " << i;
    }
    EXPECT_EQ(calls, 0);
    // No rebuild or new configuration follows; the next blocks alone must pick up the change.
    on = true;
    Frame render = tone(48000, 8000, m, 700);
    ASSERT_EQ(apm->processReverseStream(render), kNoError);
    Frame f = tone(48000, 8000, n);
    ASSERT_EQ(apm->processStream(f), kNoError);
    // One call for the render block, and two for the capture block: its analysis and its
    // processing.
    EXPECT_EQ(calls, 3);
}

TEST(AudioProcessingTest, SecondGenerationGainSwitchesAreStoredOnly)
{
    auto apm = AudioProcessingBuilder().create();
    // Starts from the current configuration, so the two switches are the only difference.
    AudioProcessing::Config config = apm->config();
    config.gainController2.enabled = true;
    config.gainController2.adaptiveDigital.enabled = true;
    apm->applyConfig(config);
    EXPECT_TRUE(apm->config() == config);
    // The new switches must not turn on the older gain control either; the frame below therefore
    // passes unchanged.
    EXPECT_FALSE(apm->gainControl()->isEnabled());
    long n = 0;
    Frame f = tone(16000, 1000, n);
    const Frame before = f;
    ASSERT_EQ(apm->processStream(f), kNoError);
    EXPECT_TRUE(std::equal(f.samples().begin(), f.samples().end(), before.samples().begin()));
}

// Logs each initialization and stamps 1234 on the first sample. A later step that altered the
// audio would disturb the stamp, and the test's tone of amplitude 100 cannot reach it by itself.
class RecordingStep final : public CustomProcessing {
public:
    explicit RecordingStep(std::vector<std::pair<int, int>>& inits) : m_inits(inits) {}
    void initialize(int rate, int channels) override { m_inits.emplace_back(rate, channels); }
    void process(AudioBuffer& audio) override { audio.channel(0)[0] = 1234; }
    std::string toString() const override { return "recording"; }

private:
    std::vector<std::pair<int, int>>& m_inits;
};

TEST(AudioProcessingTest, PostProcessingRunsLastAndFollowsTheCaptureFormat)
{
    std::vector<std::pair<int, int>> inits;
    auto apm = AudioProcessingBuilder().setCapturePostProcessing(std::make_unique<RecordingStep>(inits)).create();
    long n = 0;
    // The repeated 16000 must not initialize the step again while the change to 48000 must, so
    // three frames leave two entries.
    for (int rate : {16000, 16000, 48000}) {
        Frame f = tone(rate, 100, n);
        ASSERT_EQ(apm->processStream(f), kNoError);
        EXPECT_EQ(f.samples()[0], 1234);
    }
    EXPECT_EQ(inits, (std::vector<std::pair<int, int>>{{16000, 1}, {48000, 1}}));
}

} // namespace

namespace {

using Media::Audio::Processing::AudioBuffer;

// Float samples back to 16 bits: nearest, ties to even, saturated; copyTo does the same per channel.
TEST(AudioBufferTest, SamplesRoundToTheNearestEvenAndSaturate)
{
    // Ties tell the rounding apart: 2.5 gives 2 and 3.5 gives 4, where rounding halves away from
    // zero would give 3 for the first. 32767.5 would round to 32768, one too many, and so stops at
    // 32767.
    struct Case {
        float in;
        int16_t out;
    } cases[] = {{2.5f, 2},          {3.5f, 4},         {-2.5f, -2},     {-3.5f, -4},
                 {1.49f, 1},         {-1.51f, -2},      {32767.4f, 32767}, {32767.5f, 32767},
                 {40000, 32767},     {-32768.5f, -32768}, {-40000, -32768}, {0.0f, 0},
                 {-0.4f, 0}};
    Media::Audio::Frame frame;
    ASSERT_TRUE(frame.reset(16000, 2));
    // Two channels with the cases in the second, so copyTo must also interleave properly: case i
    // is found at i * 2 + 1.
    AudioBuffer buffer(16000, 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(AudioBuffer::toSample(cases[i].in), cases[i].out) << cases[i].in;
        // A second reckoning through the standard library, which rounds ties to even in the
        // default rounding mode.
        const float library = std::clamp(std::nearbyint(cases[i].in), -32768.0f, 32767.0f);
        EXPECT_EQ(AudioBuffer::toSample(cases[i].in), int16_t(library));
        buffer.channel(1)[i] = cases[i].in;
    }
    buffer.copyTo(frame);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(frame.samples()[i * 2 + 1], cases[i].out) << cases[i].in;
}

// A block converts four or eight samples at a time and the rest one by one: every value gives what
// toSample gives it wherever it lies in the block, NaN and the infinities included; a mono block's
// copyTo goes the same way.
TEST(AudioBufferTest, BlocksConvertAsEachSampleDoes)
{
    const float values[] = {2.5f,      3.5f,     -2.5f,  -1.51f, 32767.5f, 40000,    -32768.5f, -40000,
                            -0.4f,     0.0f,     1e10f,  -1e10f, NAN,      INFINITY, -INFINITY, 123.5f,
                            -32767.6f, 32766.5f, 0.5f};
    std::vector<float> in;
    // There are 19 values, and 19 leaves 3 when divided by 8. Each round thus shifts them by three
    // places, and over eight rounds every value meets every position in a group of eight.
    for (int round = 0; round < 8; ++round)
        for (float v : values) in.push_back(v);
    // Lengths without any work, below one group of eight, exactly one group, two groups with three
    // left over, and the whole list of 152.
    for (const size_t n : {size_t(0), size_t(7), size_t(8), size_t(19), in.size()}) {
        // Filled with 7, which none of the values converts to, so a sample left unwritten would
        // show.
        std::vector<int16_t> out(n, 7);
        AudioBuffer::toSamples(in.data(), n, out.data());
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(out[i], AudioBuffer::toSample(in[i])) << n << " " << i << " " << in[i];
    }
    Media::Audio::Frame frame;
    ASSERT_TRUE(frame.reset(16000, 1));
    AudioBuffer buffer(16000, 1);
    // The block holds 160 samples, more than the 152 values, so the index wraps round.
    for (size_t i = 0; i < buffer.frames(); ++i) buffer.channel(0)[i] = in[i % in.size()];
    buffer.copyTo(frame);
    for (size_t i = 0; i < buffer.frames(); ++i) EXPECT_EQ(frame.samples()[i], AudioBuffer::toSample(in[i % in.size()])) << i;
    AudioBuffer back(16000, 1);
    back.copyFrom(frame);
    // The way back is exact: floats keep the 16-bit scale and hold every such integer without
    // rounding.
    for (size_t i = 0; i < buffer.frames(); ++i) EXPECT_EQ(back.channel(0)[i], float(frame.samples()[i])) << i;
}

} // namespace
