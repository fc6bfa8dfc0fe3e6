#include "Media/Audio/PolyphaseResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Media::Audio::PolyphaseResampler;

// Low-passed noise under a syllable envelope, with full-scale peaks that saturate.
std::vector<int16_t> babble(size_t n, int rate)
{
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<int16_t> out(n);
    double low = 0;
    for (size_t i = 0; i < n; ++i) {
        low += 0.2 * (noise(random) - low);
        const double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 3.0 * double(i) / rate);
        out[i] = int16_t(std::clamp(60000.0 * envelope * low, -32768.0, 32767.0));
    }
    return out;
}

// The eight-wide kernel (where this processor has it) and the four-wide one give the same
// samples within one step of rounding, block after block.
TEST(PolyphaseResamplerTest, BothWidthsAgreeOverALongSignal)
{
    using D = PolyphaseResampler::Direction;
    for (const D direction : {D::Down, D::Up}) {
        SCOPED_TRACE(direction == D::Down ? "down" : "up");
        const size_t inBlock = direction == D::Down ? 480 : 160, outBlock = direction == D::Down ? 160 : 480;
        const std::vector<int16_t> in = babble(inBlock * 500, direction == D::Down ? 48000 : 16000);
        PolyphaseResampler widest(direction), four(direction, PolyphaseResampler::Width::Four);
        std::vector<int16_t> a(outBlock), b(outBlock);
        int worst = 0;
        double energy = 0;
        for (size_t block = 0; block < 500; ++block) {
            const std::span<const int16_t> chunk(in.data() + block * inBlock, inBlock);
            widest.process(chunk, a);
            four.process(chunk, b);
            for (size_t i = 0; i < outBlock; ++i) {
                worst = std::max(worst, std::abs(a[i] - b[i]));
                energy += double(b[i]) * b[i];
            }
        }
        EXPECT_LE(worst, 1);
        EXPECT_GT(energy / (500.0 * double(outBlock)), 1e6); // not silence
    }
}

} // namespace
