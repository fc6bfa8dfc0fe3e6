#include "Media/Audio/Processing/BandSplit.h"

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

RefObj::Ptr<AudioProcessing> withCancellerAndSuppressor()
{
    auto apm = AudioProcessingBuilder().create();
    AudioProcessing::Config config;
    config.echoCanceller.enabled = true;
    apm->applyConfig(config);
    EXPECT_EQ(apm->noiseSuppression()->enable(true), kNoError);
    return apm;
}

// A 48 kHz call: the far end plays a 1 kHz tone, a 12 kHz tone and a little noise; the room returns
// it 40 ms later at a third of its level. The echo filter runs on the 0-8 kHz band; the 12 kHz tone
// above it must be gone from the processed capture as well, from a loud far end and from a quiet one
// (its echo about -40 dBFS).
TEST(BandSplitTest, TheLowBandIsCancelledAndTheHighBandDoesNotLeakTheEcho)
{
    struct Case {
        double scale, minHighErleDb;
    };
    for (const Case c : {Case{1.0, 35.0}, Case{0.1, 20.0}}) {
        SCOPED_TRACE(c.scale);
        auto apm = withCancellerAndSuppressor();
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
                s = int16_t(c.scale * (8000 * std::sin(2 * M_PI * 1000 * t) + 3000 * std::sin(2 * M_PI * 12000 * t) +
                                       noise(gen)));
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
        EXPECT_GT(highErle, c.minHighErleDb);
        EXPECT_GT(erle, 25.0);
        AudioProcessing::Statistics stats = apm->statistics();
        ASSERT_TRUE(stats.echoReturnLossEnhancement.has_value());
        EXPECT_GT(*stats.echoReturnLossEnhancement, 25.0);
        EXPECT_NEAR(*stats.echoReturnLoss, 9.5, 1.0);
        EXPECT_NEAR(*stats.delayMs, 40, 2);
    }
}

// Unprocessed, the two bands add up to the block again, whatever the lag of the low band: a tone
// anywhere in the band, the crossover near 8 kHz included, keeps its level and gains no image of
// itself on the other side.
TEST(BandSplitTest, UnprocessedTheBandsAddUpToTheCapture)
{
    for (size_t lag : {size_t(0), size_t(kFrames + 288)}) {
        for (double hz : {300.0, 1000.0, 6500.0, 7500.0, 8000.0, 8500.0, 9500.0, 15000.0}) {
            SCOPED_TRACE(testing::Message() << hz << " Hz, lag " << lag);
            BandSplit split;
            std::deque<int16_t> delayed(lag / 3, 0);
            std::vector<int16_t> low(BandSplit::kBandFrames), block(kFrames), in, out;
            for (int b = 0; b < 100; ++b) {
                const std::vector<int16_t> mic = MediaTest::tone(hz, kRate, kFrames, 6000.0, size_t(b) * kFrames);
                split.split(mic.data(), low.data());
                delayed.insert(delayed.end(), low.begin(), low.end());
                std::copy_n(delayed.begin(), low.size(), low.begin());
                delayed.erase(delayed.begin(), delayed.begin() + std::ptrdiff_t(low.size()));
                split.join(low.data(), lag, block.data());
                if (b >= 50) {
                    in.insert(in.end(), mic.begin(), mic.end());
                    out.insert(out.end(), block.begin(), block.end());
                }
            }
            EXPECT_NEAR(10 * std::log10(energy(out) / energy(in)), 0.0, 0.5);
            EXPECT_GT(MediaTest::toneShare(out, kRate, hz), 0.99);
        }
    }
}

// Through echo control and noise suppression, each with its own lag, a click comes out as one click:
// the band above is held as long as the low band was.
TEST(BandSplitTest, AClickComesOutWholeThroughEchoControlAndNoiseSuppression)
{
    auto apm = withCancellerAndSuppressor();
    std::vector<int16_t> out;
    for (int b = 0; b < 200; ++b) {
        Frame mic;
        ASSERT_TRUE(mic.reset(kRate, 1));
        if (b % 10 == 5) mic.samples()[100] = 20000;
        ASSERT_EQ(apm->processStream(mic), kNoError);
        out.insert(out.end(), mic.samples().begin(), mic.samples().end());
    }
    int clicks = 0;
    for (size_t at = 100 * kFrames; at + 10 * kFrames <= out.size(); at += 10 * kFrames) {
        size_t peak = at;
        double total = 0;
        for (size_t i = at; i < at + 10 * kFrames; ++i) {
            total += double(out[i]) * out[i];
            if (std::abs(out[i]) > std::abs(out[peak])) peak = i;
        }
        double around = 0;
        for (size_t i = peak - 8; i <= peak + 8; ++i) around += double(out[i]) * out[i];
        ASSERT_GT(total, 0);
        EXPECT_GT(around / total, 0.9) << "click at " << peak - at;
        ++clicks;
    }
    EXPECT_EQ(clicks, 10);
}

} // namespace
