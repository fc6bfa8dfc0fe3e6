#ifdef TK_MEDIA_OPUS

#include "Media/Codecs/OpusDecoder.h"
#include "Media/Codecs/OpusEncoder.h"

#include "TestTone.h"

#include <gtest/gtest.h>

#include <cmath>

using Decoder = Media::Codecs::OpusDecoder;
using Encoder = Media::Codecs::OpusEncoder;

namespace {

std::vector<std::vector<uint8_t>> encodeVoice(Encoder& encoder, int packets, size_t from = 0)
{
    std::vector<std::vector<uint8_t>> out;
    for (int i = 0; i < packets; ++i) {
        const auto pcm = MediaTest::voiceLike(48000, 960, from + size_t(i) * 960);
        out.emplace_back();
        encoder.Encode(pcm.data(), pcm.size(), out.back());
    }
    return out;
}

double correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

} // namespace

// The encoder sends FEC only once losses are expected (and then with voiced frames); the decoder
// rebuilds a lost packet from the next one, close to what the packet itself decodes to, and
// without FEC it leaves the loss to concealment.
TEST(OpusFec, RedundancyFollowsTheExpectedLossAndRebuildsALostPacket)
{
    Encoder encoder(32000);
    const auto clean = encodeVoice(encoder, 100);
    for (size_t i = 0; i < clean.size(); ++i) EXPECT_FALSE(Decoder::CarriesFec(clean[i].data(), clean[i].size())) << i;
    encoder.SetExpectedLossPercent(15);
    EXPECT_EQ(encoder.ExpectedLossPercent(), 15);
    const auto sent = encodeVoice(encoder, 100, 100 * 960);
    std::vector<size_t> carrying;
    for (size_t i = 10; i + 1 < sent.size(); ++i)
        if (Decoder::CarriesFec(sent[i + 1].data(), sent[i + 1].size())) carrying.push_back(i);
    ASSERT_GE(carrying.size(), 10u);

    // Packet lost (one whose successor carries FEC): rebuilt from the successor, compared with
    // what a decoder that got it made of it.
    const size_t lost = carrying.front();
    Decoder reference, decoder;
    std::vector<int16_t> all, out;
    for (size_t i = 0; i <= lost; ++i) {
        all.clear();
        ASSERT_TRUE(reference.Decode(sent[i].data(), sent[i].size(), all));
        if (i < lost) {
            ASSERT_TRUE(decoder.Decode(sent[i].data(), sent[i].size(), out));
        }
    }
    std::vector<int16_t> rebuilt;
    ASSERT_TRUE(decoder.DecodeRedundant(sent[lost + 1].data(), sent[lost + 1].size(), 960, rebuilt));
    ASSERT_EQ(rebuilt.size(), 960u);
    EXPECT_GT(correlation(rebuilt, all), 0.5);
    ASSERT_TRUE(decoder.Decode(sent[lost + 1].data(), sent[lost + 1].size(), out));
    // A packet without FEC rebuilds nothing.
    std::vector<int16_t> none;
    EXPECT_FALSE(decoder.DecodeRedundant(clean[50].data(), clean[50].size(), 960, none));
    EXPECT_TRUE(none.empty());
}

#endif
