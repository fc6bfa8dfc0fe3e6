#include "Media/Audio/Resampler.h"

#include <speex/speex_resampler.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using Media::Audio::Frame;
using Media::Audio::Resampler;

constexpr int kBlocks = 60;
constexpr int kSkipBlocks = 10; // the filters' delay and start

// One converter of 10 ms mono blocks from rate to rate.
using Convert = std::function<void(const Frame& in, Frame& out)>;

Convert ours()
{
    auto resampler = std::make_shared<Resampler>();
    return [resampler](const Frame& in, Frame& out) { ASSERT_TRUE(resampler->convert(in, out)); };
}

// The speexdsp resampler at the quality the resampler used for every rate before.
Convert speex(int inRate, int outRate)
{
    int err = 0;
    std::shared_ptr<SpeexResamplerState> state(
        speex_resampler_init(1, spx_uint32_t(inRate), spx_uint32_t(outRate), SPEEX_RESAMPLER_QUALITY_VOIP, &err),
        speex_resampler_destroy);
    return [state](const Frame& in, Frame& out) {
        spx_uint32_t inLen = spx_uint32_t(in.samplesPerChannel()), outLen = spx_uint32_t(out.samplesPerChannel());
        speex_resampler_process_int(state.get(), 0, in.samples().data(), &inLen, out.samples().data(), &outLen);
        ASSERT_EQ(outLen, out.samplesPerChannel());
    };
}

std::vector<double> run(const Convert& convert, int inRate, int outRate, double hz, double amplitude)
{
    std::vector<double> result;
    for (int block = 0; block < kBlocks; ++block) {
        Frame in, out;
        EXPECT_TRUE(in.reset(inRate, 1));
        EXPECT_TRUE(out.reset(outRate, 1));
        const size_t n = in.samplesPerChannel();
        for (size_t i = 0; i < n; ++i)
            in.samples()[i] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * hz * double(block * n + i) / inRate)));
        convert(in, out);
        if (block >= kSkipBlocks) result.insert(result.end(), out.samples().begin(), out.samples().end());
    }
    return result;
}

struct Fit {
    double gain;     // of the tone at its own frequency
    double residual; // what is left beside it, against the input's amplitude, in dB
};

// Least-squares fit of a sine of the given frequency; for tones above the output's band the
// residual is all there is.
Fit fit(const std::vector<double>& y, int rate, double hz, double amplitude)
{
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    const bool inBand = hz < rate / 2.0;
    for (size_t i = 0; i < y.size() && inBand; ++i) {
        const double w = 2 * M_PI * hz * double(i) / rate, s = std::sin(w), c = std::cos(w);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        ys += y[i] * s;
        yc += y[i] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = inBand ? (ys * cc - yc * sc) / det : 0, b = inBand ? (yc * ss - ys * sc) / det : 0;
    double rest = 0;
    for (size_t i = 0; i < y.size(); ++i) {
        const double w = 2 * M_PI * hz * double(i) / rate;
        const double e = y[i] - a * std::sin(w) - b * std::cos(w);
        rest += e * e;
    }
    const double rms = std::sqrt(rest / double(y.size())) + 1e-9;
    return {std::hypot(a, b) / amplitude, 20 * std::log10(rms / (amplitude / std::sqrt(2.0)))};
}

// 48 <-> 16 kHz goes through the polyphase filter; against speexdsp's VoIP quality it must give
// the same pass band, no more aliasing or imaging and no lower tone SNR.
TEST(ResamplerTest, ByThreeMatchesSpeexQuality)
{
    struct Case {
        int inRate, outRate;
        double hz;
    };
    const Case cases[] = {
        {48000, 16000, 200},   {48000, 16000, 1000},  {48000, 16000, 3000},  {48000, 16000, 6000},
        {48000, 16000, 8500},  {48000, 16000, 9000},  {48000, 16000, 10000}, {48000, 16000, 12000},
        {48000, 16000, 16000}, {48000, 16000, 20000}, {16000, 48000, 200},   {16000, 48000, 1000},
        {16000, 48000, 3000},  {16000, 48000, 6000},  {16000, 48000, 7000},
    };
    constexpr double amplitude = 12000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inRate << " -> " << c.outRate << " at " << c.hz << " Hz");
        const Fit mine = fit(run(ours(), c.inRate, c.outRate, c.hz, amplitude), c.outRate, c.hz, amplitude);
        const Fit theirs =
            fit(run(speex(c.inRate, c.outRate), c.inRate, c.outRate, c.hz, amplitude), c.outRate, c.hz, amplitude);
        std::printf("%5d -> %5d %6.0f Hz: gain %.4f / %.4f, residual %6.1f / %6.1f dB (ours / speex)\n", c.inRate,
                    c.outRate, c.hz, mine.gain, theirs.gain, mine.residual, theirs.residual);
        EXPECT_NEAR(mine.gain, theirs.gain, 0.01);
        EXPECT_LE(mine.residual, theirs.residual + 1.0);
        if (c.hz <= 3000) {
            EXPECT_LT(mine.residual, -60.0);
        }
    }
}

TEST(ResamplerTest, ByThreeToStereoCopiesTheChannelAndFromStereoMixes)
{
    Resampler up, down;
    Frame mono, stereo, back;
    ASSERT_TRUE(mono.reset(16000, 1));
    ASSERT_TRUE(stereo.reset(48000, 2));
    ASSERT_TRUE(back.reset(16000, 1));
    for (int block = 0; block < 5; ++block) {
        for (size_t i = 0; i < mono.samplesPerChannel(); ++i)
            mono.samples()[i] = int16_t(8000 * std::sin(2 * M_PI * 440 * double(block * 160 + i) / 16000));
        ASSERT_TRUE(up.convert(mono, stereo));
        ASSERT_TRUE(down.convert(stereo, back));
    }
    double energy = 0;
    for (size_t i = 0; i < stereo.samplesPerChannel(); ++i) {
        ASSERT_EQ(stereo.samples()[2 * i], stereo.samples()[2 * i + 1]);
        energy += double(back.samples()[i % 160]) * back.samples()[i % 160];
    }
    EXPECT_GT(energy, 1e9); // the tone came back through both directions
}

// Blocks at the output's rate are copied (or only remixed) straight into the caller's samples, and
// a conversion by three after them starts its filter afresh, as a new resampler would.
TEST(ResamplerTest, SameRateBlocksPassStraightAndRestartTheFilter)
{
    struct Case {
        int rate, inChannels, outChannels;
    };
    for (const Case c : {Case{48000, 1, 1}, Case{48000, 2, 1}, Case{16000, 1, 2}, Case{32000, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.inChannels << " -> " << c.outChannels);
        std::vector<int16_t> in(Frame::samplesPerChannelAt(c.rate) * size_t(c.inChannels));
        for (size_t i = 0; i < in.size(); ++i) in[i] = int16_t(i * 37 % 20011 - 10000);
        std::vector<int16_t> out(Frame::samplesPerChannelAt(c.rate) * size_t(c.outChannels), 1);
        Resampler resampler;
        ASSERT_TRUE(resampler.convert(in, c.rate, c.inChannels, out, c.rate, c.outChannels));
        std::vector<int16_t> expected(out.size());
        Resampler::remix(in, c.inChannels, expected, c.outChannels);
        EXPECT_EQ(out, expected);
    }

    Frame tone, other, viaSameRate, fresh;
    ASSERT_TRUE(tone.reset(48000, 1));
    for (size_t i = 0; i < tone.samplesPerChannel(); ++i)
        tone.samples()[i] = int16_t(9000 * std::sin(2 * M_PI * 700 * double(i) / 48000));
    ASSERT_TRUE(viaSameRate.reset(16000, 1));
    ASSERT_TRUE(fresh.reset(16000, 1));
    Resampler used, unused;
    ASSERT_TRUE(used.convert(tone, viaSameRate));
    ASSERT_TRUE(other.reset(48000, 1));
    ASSERT_TRUE(used.convert(tone.samples(), 48000, 1, other.samples(), 48000, 1));
    ASSERT_TRUE(used.convert(tone, viaSameRate));
    ASSERT_TRUE(unused.convert(tone, fresh));
    EXPECT_TRUE(std::equal(viaSameRate.samples().begin(), viaSameRate.samples().end(), fresh.samples().begin()));

    // Anything but 10 ms of a valid format on either side is refused.
    std::vector<int16_t> shortBlock(100), block(480);
    EXPECT_FALSE(used.convert(shortBlock, 48000, 1, block, 48000, 1));
    EXPECT_FALSE(used.convert(block, 48000, 1, shortBlock, 48000, 1));
    EXPECT_FALSE(used.convert(block, 48000, 3, block, 48000, 1));
}

} // namespace
