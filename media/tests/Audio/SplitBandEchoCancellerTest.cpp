#include "Media/Audio/Processing/SplitBandEchoCanceller.h"

#include "Media/Audio/Processing/AudioBuffer.h"
#include "Media/Audio/Processing/AudioProcessingBuilder.h"

#include "TestTone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <vector>

namespace {

using namespace Media::Audio;
using namespace Media::Audio::Processing;

constexpr int kRate = 48000;
constexpr size_t kFrames = kRate / 100;

double energy(const std::vector<int16_t>& pcm)
{
    double e = 0;
    for (int16_t s : pcm) e += double(s) * s;
    return e;
}

// Energy of the tone at hz in pcm.
double toneEnergy(const std::vector<int16_t>& pcm, double hz)
{
    return MediaTest::toneShare(pcm, kRate, hz) * energy(pcm);
}

// A 48 kHz call: the far end plays a 1 kHz tone, a 12 kHz tone and a little noise; the room returns
// it 40 ms later at a third of its level. The processing module's echo control takes the 0-8 kHz band
// through the filter; the 12 kHz tone above it must be gone from the processed capture as well.
TEST(SplitBandEchoCancellerTest, TheLowBandIsCancelledAndTheHighBandDoesNotLeakTheEcho)
{
    auto apm = AudioProcessingBuilder().create();
    AudioProcessing::Config config;
    config.echoCanceller.enabled = true;
    apm->applyConfig(config);
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0, 300);
    std::deque<Frame> room;
    std::vector<int16_t> heard, sent;
    long n = 0;
    const int blocks = 1000;
    for (int b = 0; b < blocks; ++b) {
        Frame far;
        ASSERT_TRUE(far.reset(kRate, 1));
        for (int16_t& s : far.samples()) {
            const double t = double(n++) / kRate;
            s = int16_t(8000 * std::sin(2 * M_PI * 1000 * t) + 3000 * std::sin(2 * M_PI * 12000 * t) + noise(gen));
        }
        ASSERT_EQ(apm->processReverseStream(far), kNoError);
        room.push_back(far);
        Frame mic;
        ASSERT_TRUE(mic.reset(kRate, 1));
        if (room.size() > 4) {
            for (size_t i = 0; i < kFrames; ++i) mic.samples()[i] = int16_t(room.front().samples()[i] / 3);
            room.pop_front();
        }
        const Frame before = mic;
        ASSERT_EQ(apm->processStream(mic), kNoError);
        if (b >= blocks - 100) {
            heard.insert(heard.end(), before.samples().begin(), before.samples().end());
            sent.insert(sent.end(), mic.samples().begin(), mic.samples().end());
        }
    }
    const double lowErle = 10 * std::log10(toneEnergy(heard, 1000) / std::max(toneEnergy(sent, 1000), 1.0));
    const double highErle = 10 * std::log10(toneEnergy(heard, 12000) / std::max(toneEnergy(sent, 12000), 1.0));
    const double erle = 10 * std::log10(energy(heard) / std::max(energy(sent), 1.0));
    EXPECT_GT(lowErle, 25.0);
    EXPECT_GT(highErle, 25.0);
    EXPECT_GT(erle, 25.0);
    AudioProcessing::Statistics stats = apm->statistics();
    ASSERT_TRUE(stats.echoReturnLossEnhancement.has_value());
    EXPECT_GT(*stats.echoReturnLossEnhancement, 25.0);
    EXPECT_NEAR(*stats.echoReturnLoss, 9.5, 1.0);
    EXPECT_NEAR(*stats.delayMs, 40, 2);
}

// Without a far end the two bands add up to the microphone again: a tone anywhere in the band, the
// crossover near 8 kHz included, keeps its level and gains no image of itself on the other side.
TEST(SplitBandEchoCancellerTest, WithoutAnEchoTheBandsAddUpToTheCapture)
{
    for (double hz : {300.0, 1000.0, 6500.0, 7500.0, 8000.0, 8500.0, 9500.0, 15000.0}) {
        SCOPED_TRACE(hz);
        SplitBandEchoCanceller canceller;
        AudioBuffer capture(kRate, 1);
        std::vector<int16_t> in, out;
        for (int b = 0; b < 100; ++b) {
            const std::vector<int16_t> block = MediaTest::tone(hz, kRate, kFrames, 6000.0, size_t(b) * kFrames);
            for (size_t i = 0; i < kFrames; ++i) capture.channel(0)[i] = float(block[i]);
            canceller.processCapture(capture, false);
            if (b >= 50) {
                in.insert(in.end(), block.begin(), block.end());
                for (size_t i = 0; i < kFrames; ++i) out.push_back(AudioBuffer::toSample(capture.channel(0)[i]));
            }
        }
        EXPECT_NEAR(10 * std::log10(energy(out) / energy(in)), 0.0, 0.5);
        EXPECT_GT(MediaTest::toneShare(out, kRate, hz), 0.99);
    }
}

// The microphone comes out 3 ms (the band split) and one 10 ms block later.
TEST(SplitBandEchoCancellerTest, TheCaptureGoesOutOneBlockAndTheSplitLater)
{
    SplitBandEchoCanceller canceller;
    AudioBuffer capture(kRate, 1);
    std::vector<float> out;
    for (int b = 0; b < 10; ++b) {
        for (size_t i = 0; i < kFrames; ++i) capture.channel(0)[i] = b == 5 && i == 0 ? 20000.0f : 0.0f;
        canceller.processCapture(capture, false);
        out.insert(out.end(), capture.channel(0), capture.channel(0) + kFrames);
    }
    const auto peak = std::max_element(out.begin(), out.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_EQ(size_t(peak - out.begin()), 6 * kFrames + SplitBandEchoCanceller::kSplitDelay);
}

} // namespace
