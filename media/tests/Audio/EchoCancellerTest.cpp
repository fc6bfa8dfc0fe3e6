#include "Media/Audio/Processing/EchoCanceller.h"

#include "Media/Audio/Processing/AudioProcessingBuilder.h"
#include "Media/Audio/Resampler.h"
#include "Media/Audio/TraceLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>

namespace {

using namespace Media::Audio;
using namespace Media::Audio::Processing;

// A far-end 1 kHz tone with a little noise, a room that returns it 40 ms later at a third of its
// level into the microphone, and the processing module between the microphone and the sender.
struct EchoPath {
    explicit EchoPath(int rate) : rate(rate), delayBlocks(4) {}

    // Runs seconds of audio; returns the energies of the microphone and of the processed capture
    // over the last second.
    std::pair<double, double> run(AudioProcessing& apm, int seconds)
    {
        std::mt19937 gen(7);
        std::normal_distribution<double> noise(0, 300);
        double in = 0, out = 0;
        const int blocks = seconds * 100;
        for (int b = 0; b < blocks; ++b) {
            Frame far;
            EXPECT_TRUE(far.reset(rate, 1));
            auto fs = far.samples();
            for (size_t i = 0; i < fs.size(); ++i, ++n)
                fs[i] = int16_t(8000 * std::sin(2 * M_PI * 1000 * double(n) / rate) + noise(gen));
            EXPECT_EQ(apm.processReverseStream(far), kNoError);
            room.push_back(far);

            Frame mic;
            EXPECT_TRUE(mic.reset(rate, 1));
            if (room.size() > delayBlocks) {
                const Frame& echo = room.front();
                for (size_t i = 0; i < fs.size(); ++i) mic.samples()[i] = int16_t(echo.samples()[i] / 3);
                room.pop_front();
            }
            Frame heard = mic;
            EXPECT_EQ(apm.processStream(mic), kNoError);
            if (b >= blocks - 100) {
                for (size_t i = 0; i < fs.size(); ++i) {
                    in += double(heard.samples()[i]) * heard.samples()[i];
                    out += double(mic.samples()[i]) * mic.samples()[i];
                }
            }
        }
        return {in, out};
    }

    int rate;
    size_t delayBlocks;
    std::deque<Frame> room;
    long n = 0;
};

double energy(const Frame& f)
{
    double e = 0;
    for (int16_t s : f.samples()) e += double(s) * s;
    return e;
}

RefObj::Ptr<AudioProcessing> withCanceller()
{
    auto apm = AudioProcessingBuilder().create();
    AudioProcessing::Config config;
    config.echoCanceller.enabled = true;
    apm->applyConfig(config);
    return apm;
}

// Measured on this path after five seconds: 35 dB at 16 kHz, 38 dB at 32 and 48 kHz.
constexpr double kMinErleDb = 25.0;

TEST(EchoCancellerTest, RemovesTheEchoOfTheFarEndAtWideBandRates)
{
    for (int rate : {16000, 32000, 48000}) {
        SCOPED_TRACE(rate);
        auto apm = withCanceller();
        EchoPath path(rate);
        auto [in, out] = path.run(*apm, 5);
        const double erle = 10 * std::log10(in / std::max(out, 1.0));
        EXPECT_GT(erle, kMinErleDb);
        AudioProcessing::Statistics stats = apm->statistics();
        ASSERT_TRUE(stats.echoReturnLossEnhancement.has_value());
        EXPECT_GT(*stats.echoReturnLossEnhancement, kMinErleDb);
        // The room attenuates by a third: 9.5 dB.
        EXPECT_NEAR(*stats.echoReturnLoss, 9.5, 1.0);
        EXPECT_NEAR(*stats.delayMs, 40, 2);
    }
}

TEST(EchoCancellerTest, RenderAtAnotherRateIsConvertedForTheCanceller)
{
    // The far end plays at 48 kHz; the microphone hears it at 16 kHz.
    auto apm = withCanceller();
    std::mt19937 gen(9);
    std::normal_distribution<double> noise(0, 300);
    Media::Audio::Resampler room;
    std::deque<Frame> delayed;
    long n = 0;
    double in = 0, out = 0;
    for (int b = 0; b < 500; ++b) {
        Frame far;
        ASSERT_TRUE(far.reset(48000, 1));
        for (int16_t& s : far.samples())
            s = int16_t(8000 * std::sin(2 * M_PI * 1000 * double(n++) / 48000) + noise(gen));
        ASSERT_EQ(apm->processReverseStream(far), kNoError);
        Frame heard;
        ASSERT_TRUE(heard.reset(16000, 1));
        ASSERT_TRUE(room.convert(far, heard));
        for (int16_t& s : heard.samples()) s = int16_t(s / 3);
        delayed.push_back(heard);
        Frame mic;
        ASSERT_TRUE(mic.reset(16000, 1));
        if (delayed.size() > 4) {
            mic = delayed.front();
            delayed.pop_front();
        }
        const Frame before = mic;
        ASSERT_EQ(apm->processStream(mic), kNoError);
        if (b >= 400) {
            in += energy(before);
            out += energy(mic);
        }
    }
    EXPECT_GT(10 * std::log10(in / std::max(out, 1.0)), kMinErleDb);
}

// The canceller alone: a far end that talks, falls quiet and talks again through a room that
// returns it 40 ms later at a third of its level, and a near end that talks (300 Hz) while the far
// end is quiet.
TEST(EchoCancellerTest, FilterRestsWhileTheFarEndIsQuietAndResumesAdapted)
{
    constexpr int kRate = 16000;
    EchoCanceller canceller(kRate);
    ASSERT_TRUE(canceller.active());
    AudioBuffer render(kRate, 1), capture(kRate, 1);
    std::mt19937 gen(11);
    std::normal_distribution<double> noise(0, 300);
    std::uniform_int_distribution<int> hiss(-EchoCanceller::kQuietPeak, EchoCanceller::kQuietPeak);
    std::deque<std::vector<float>> room;
    long n = 0;
    float last = 0;
    // One block; returns the capture's energy before and after the canceller, and the step from
    // the previous block's last output sample to this block's first.
    struct Block {
        double in = 0, out = 0, step = 0;
    };
    auto block = [&](bool talking, double nearAmplitude) {
        float* r = render.channel(0);
        for (size_t i = 0; i < render.frames(); ++i)
            r[i] = talking ? float(8000 * std::sin(2 * M_PI * 1000 * double(n + long(i)) / kRate) + noise(gen))
                           : float(hiss(gen));
        canceller.analyzeRender(render);
        room.emplace_back(r, r + render.frames());
        float* c = capture.channel(0);
        std::fill(c, c + capture.frames(), 0.0f);
        if (room.size() > 4) {
            for (size_t i = 0; i < capture.frames(); ++i) c[i] = std::nearbyint(room.front()[i] / 3);
            room.pop_front();
        }
        for (size_t i = 0; i < capture.frames(); ++i, ++n)
            c[i] += std::nearbyint(float(nearAmplitude * std::sin(2 * M_PI * 300 * double(n) / kRate)));
        const std::vector<float> before(c, c + capture.frames());
        canceller.processCapture(capture, false);
        Block b;
        b.step = std::abs(c[0] - last);
        last = c[capture.frames() - 1];
        for (size_t i = 0; i < capture.frames(); ++i) {
            b.in += double(before[i]) * before[i];
            b.out += double(c[i]) * c[i];
        }
        return b;
    };
    // The near end's own largest step between samples, with room for the hiss.
    const double maxStep = 1.5 * 3000 * 2 * M_PI * 300 / kRate;

    for (int i = 0; i < 300; ++i) block(true, 0);
    const size_t filtered = canceller.filteredBlocks();
    EXPECT_EQ(filtered, 300u);
    EXPECT_EQ(canceller.bypassedBlocks(), 0u);

    // Quiet far end with the near end talking: the filter runs until its own estimates have
    // settled, then rests; its DC notch goes on, so the switch makes no click.
    for (int i = 0; i < 300; ++i) {
        const size_t bypassed = canceller.bypassedBlocks();
        const Block b = block(false, 3000);
        if (canceller.bypassedBlocks() == 1 && bypassed == 0) {
            EXPECT_LT(b.step, maxStep) << "into the rest";
        }
    }
    const size_t restedAfter = canceller.filteredBlocks() - filtered;
    EXPECT_EQ(restedAfter, size_t(EchoCanceller::kQuietMsBeforeRest / 10));
    EXPECT_EQ(canceller.bypassedBlocks(), 300u - restedAfter);

    // The far end talks again: the filter runs on every block, with no click, and still holds the room.
    double in = 0, out = 0;
    for (int i = 0; i < 50; ++i) {
        const Block b = block(true, i < 0 ? 3000 : 0);
        if (i == 0) {
            EXPECT_LT(b.step, maxStep) << "out of the rest";
        }
        if (i >= 10) {
            in += b.in;
            out += b.out;
        }
    }
    EXPECT_EQ(canceller.filteredBlocks(), filtered + restedAfter + 50);
    EXPECT_EQ(canceller.bypassedBlocks(), 300u - restedAfter);
    EXPECT_GT(10 * std::log10(in / std::max(out, 1.0)), kMinErleDb);
}

TEST(EchoCancellerTest, WithoutPlayoutTheFilterRestsAfterTheQuietTime)
{
    EchoCanceller canceller(16000);
    AudioBuffer capture(16000, 1);
    const size_t quietBlocks = size_t(EchoCanceller::kQuietMsBeforeRest / 10);
    for (size_t b = 0; b < quietBlocks + 50; ++b) {
        for (size_t i = 0; i < capture.frames(); ++i)
            capture.channel(0)[i] = std::nearbyint(float(3000 * std::sin(2 * M_PI * 300 * double(b * 160 + i) / 16000)));
        canceller.processCapture(capture, false);
    }
    EXPECT_EQ(canceller.filteredBlocks(), quietBlocks);
    EXPECT_EQ(canceller.bypassedBlocks(), 50u);
}

class DelayLines final : public TraceSink {
public:
    void onMessage(const std::string& text) override { count(text); }
    void onMessage(const std::string& text, TraceSeverity) override { count(text); }
    void onMessage(const std::string& text, TraceSeverity, const char*) override { count(text); }
    int lines = 0;

private:
    void count(const std::string& text) { lines += text.find("audio buffer delay") != std::string::npos ? 1 : 0; }
};

TEST(EchoCancellerTest, TheBufferDelayThatComesWithEveryBlockIsLoggedWhenItChanges)
{
    EchoCanceller canceller(16000);
    DelayLines sink;
    TraceLog::addSink(&sink, TraceSeverity::Sensitive);
    for (int delay : {40, 40, 40, 50, 50, 40}) canceller.setAudioBufferDelay(delay);
    TraceLog::removeSink(&sink);
    EXPECT_EQ(sink.lines, 3);
}

TEST(EchoCancellerTest, NarrowBandCaptureIsLeftAlone)
{
    auto apm = withCanceller();
    EchoPath path(8000);
    auto [in, out] = path.run(*apm, 1);
    EXPECT_DOUBLE_EQ(in, out);
    EchoCanceller canceller(8000);
    EXPECT_FALSE(canceller.active());
    EchoControl::Metrics m = canceller.metrics();
    EXPECT_EQ(m.echoReturnLossEnhancement, 0);
    EXPECT_EQ(m.delayMs, 0);
}

TEST(EchoCancellerTest, SwitchedOffPassesTheEchoThrough)
{
    auto apm = AudioProcessingBuilder().create();
    EchoPath path(16000);
    auto [in, out] = path.run(*apm, 1);
    EXPECT_DOUBLE_EQ(in, out);
    EXPECT_FALSE(apm->statistics().echoReturnLossEnhancement.has_value());
}

} // namespace

