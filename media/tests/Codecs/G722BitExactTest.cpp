// Our G.722 against spandsp's, byte for byte and sample for sample (but where spandsp's decoder
// wraps past full scale): spandsp's codec is checked against the ITU-T test sequences, and peers
// decode what we send with it or its like.
#include "Media/Codecs/G722Decoder.h"
#include "Media/Codecs/G722Encoder.h"

#include <gtest/gtest.h>
#include <spandsp.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

using Media::Codecs::G722Decoder;
using Media::Codecs::G722Encoder;

std::vector<int16_t> signal(const std::function<double(size_t, std::mt19937&)>& sample, size_t n)
{
    std::mt19937 gen(5);
    std::vector<int16_t> pcm(n);
    for (size_t i = 0; i < n; ++i) pcm[i] = int16_t(std::clamp(std::lround(sample(i, gen)), -32768L, 32767L));
    return pcm;
}

// spandsp's decoder wraps a sum past full scale round to the other sign (a full-scale click);
// ours holds it at full scale. Where spandsp's sample has the opposite sign of ours and ours is at
// full scale, the sample counts as the held one; every other sample must match.
std::vector<int16_t> heldAtFullScale(const std::vector<int16_t>& ours, const std::vector<int16_t>& theirs)
{
    std::vector<int16_t> out(theirs);
    for (size_t i = 0; i < out.size() && i < ours.size(); ++i)
        if ((ours[i] == 32767 && theirs[i] < 0) || (ours[i] == -32768 && theirs[i] >= 0)) out[i] = ours[i];
    return out;
}

TEST(G722BitExactTest, EncodesAndDecodesAsSpandsp)
{
    struct Case {
        const char* what;
        std::function<double(size_t, std::mt19937&)> sample;
    };
    double low = 0;
    const Case cases[] = {
        {"white noise at full scale, clipped",
         [](size_t, std::mt19937& g) { return std::normal_distribution<double>(0, 20000)(g); }},
        {"a sweep from 50 Hz to 7.9 kHz",
         [](size_t i, std::mt19937&) {
             const double t = double(i) / 16000;
             return 30000 * std::sin(2 * M_PI * (50 * t + 395 * t * t));
         }},
        {"babble under a syllable envelope",
         [&low](size_t i, std::mt19937& g) {
             low += 0.1 * (std::normal_distribution<double>(0, 1)(g) - low);
             return 40000 * (0.5 + 0.5 * std::sin(2 * M_PI * 4 * double(i) / 16000)) * low;
         }},
        {"silence, then full-scale steps",
         [](size_t i, std::mt19937&) { return i < 8000 ? 0.0 : ((i / 40) % 2 ? 32767.0 : -32768.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pcm = signal(c.sample, 16000 * 10);
        G722Encoder ours;
        g722_encode_state_t* theirs = g722_encode_init(nullptr, 64000, 0);
        G722Decoder oursDecoder;
        g722_decode_state_t* theirsDecoder = g722_decode_init(nullptr, 64000, 0);
        std::vector<uint8_t> ourCodes, theirCodes(160);
        std::vector<int16_t> ourPcm, theirPcm(320);
        for (size_t at = 0; at + 320 <= pcm.size(); at += 320) {
            const size_t before = ourCodes.size();
            ours.Encode(pcm.data() + at, 320, ourCodes);
            ASSERT_EQ(g722_encode(theirs, theirCodes.data(), pcm.data() + at, 320), 160);
            ASSERT_EQ(std::vector<uint8_t>(ourCodes.begin() + long(before), ourCodes.end()), theirCodes)
                << "packet at sample " << at;
            ourPcm.clear();
            ASSERT_TRUE(oursDecoder.Decode(theirCodes.data(), theirCodes.size(), ourPcm));
            ASSERT_EQ(g722_decode(theirsDecoder, theirPcm.data(), theirCodes.data(), 160), 320);
            ASSERT_EQ(ourPcm, heldAtFullScale(ourPcm, theirPcm))
                << "packet at sample " << at;
        }
        g722_encode_free(theirs);
        g722_decode_free(theirsDecoder);
    }
}

TEST(G722BitExactTest, DecodesAnyCodesAsSpandsp)
{
    // Codes no encoder would send in a row drive the predictor and the output to their limits.
    std::mt19937 gen(9);
    std::uniform_int_distribution<int> byte(0, 255);
    G722Decoder ours;
    g722_decode_state_t* theirs = g722_decode_init(nullptr, 64000, 0);
    std::vector<uint8_t> codes(160);
    std::vector<int16_t> ourPcm, theirPcm(320);
    for (int packet = 0; packet < 500; ++packet) {
        for (auto& c : codes) c = uint8_t(byte(gen));
        ourPcm.clear();
        ASSERT_TRUE(ours.Decode(codes.data(), codes.size(), ourPcm));
        ASSERT_EQ(g722_decode(theirs, theirPcm.data(), codes.data(), 160), 320);
        ASSERT_EQ(ourPcm, heldAtFullScale(ourPcm, theirPcm)) << "packet " << packet;
    }
    g722_decode_free(theirs);
}

} // namespace
