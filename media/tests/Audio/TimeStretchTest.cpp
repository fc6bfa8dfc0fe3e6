#include "Media/Audio/TimeStretch.h"

#include "TestTone.h"

#include <gtest/gtest.h>

#include <random>

using Media::Audio::TimeStretch;

namespace {

int largestStep(const std::vector<int16_t>& pcm)
{
    int step = 0;
    for (size_t i = 1; i < pcm.size(); ++i) step = std::max(step, std::abs(pcm[i] - pcm[i - 1]));
    return step;
}

} // namespace

// A voiced packet (a 200 Hz tone) is shortened or lengthened by whole periods: its pitch stays,
// the samples before the stretch are untouched and no step is larger than the tone's own.
TEST(TimeStretch, ShortensAndLengthensByPitchPeriodsKeepingThePitch)
{
    constexpr int kRate = 16000;
    const TimeStretch stretch(kRate);
    const auto tone = MediaTest::tone(200, kRate, 1600, 8000);
    const int ownStep = largestStep(tone);
    struct Case {
        const char* what;
        bool shorten;
    };
    for (const Case& c : {Case{"shorten", true}, Case{"lengthen", false}}) {
        std::vector<int16_t> pcm = tone;
        const size_t from = 1280; // the last 20 ms
        const size_t changed = c.shorten ? stretch.Shorten(pcm, from) : stretch.Lengthen(pcm, from);
        EXPECT_EQ(changed, 80u) << c.what; // one period of 5 ms
        EXPECT_EQ(pcm.size(), c.shorten ? 1600u - changed : 1600u + changed) << c.what;
        EXPECT_TRUE(std::equal(tone.begin(), tone.begin() + from, pcm.begin())) << c.what;
        EXPECT_LE(largestStep(pcm), ownStep + 2) << c.what;
        EXPECT_GT(MediaTest::toneShare(pcm.data() + from - 320, 640, kRate, 200), 0.95) << c.what;
    }
}

// Loud noise does not repeat: it is left as it is. Silence may be stretched freely.
TEST(TimeStretch, LeavesLoudNoiseAndStretchesSilence)
{
    constexpr int kRate = 16000;
    const TimeStretch stretch(kRate);
    std::mt19937 random(3);
    std::vector<int16_t> noise(320);
    for (auto& s : noise) s = int16_t(int(random() % 16001) - 8000);
    std::vector<int16_t> pcm = noise;
    EXPECT_EQ(stretch.Shorten(pcm, 0), 0u);
    EXPECT_EQ(stretch.Lengthen(pcm, 0), 0u);
    EXPECT_EQ(pcm, noise);
    std::vector<int16_t> silence(320, 0);
    EXPECT_EQ(stretch.Shorten(silence, 0), 160u);
    EXPECT_EQ(silence.size(), 160u);
}
