// The OpenH264 encoder and decoder: pictures come back close to what went in, key frames come on
// request with their parameter sets, and a picture whose reference is missing is not shown.
#ifdef TK_MEDIA_H264

#include "Media/Video/H264Payload.h"
#include "Media/Video/TestPattern.h"
#include "Media/Video/VideoDecoder.h"
#include "Media/Video/VideoEncoder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Media::Video;

namespace {

// 180 is not a multiple of the 16-line macroblock, so H.264 codes 192 lines and the decoder has to
// crop back to 180.
constexpr int kWidth = 320, kHeight = 180;

// The NAL unit types of an access unit, in order.
std::vector<int> nalTypes(const std::vector<uint8_t>& au)
{
    std::vector<int> types;
    // Looking for three bytes also finds a four-byte start code, once, by its last three. The
    // bound keeps the header byte in range and holds for input shorter than four bytes.
    for (size_t i = 0; i + 3 < au.size(); ++i)
        if (au[i] == 0 && au[i + 1] == 0 && au[i + 2] == 1) types.push_back(au[i + 3] & 0x1f);
    return types;
}

// Picture n carries n as its counter and the timestamp n * 3000. Exactly one output per input is
// expected, so an index into the result is also the picture number.
std::vector<EncodedFrame> encode(VideoEncoder& encoder, int frames, int keyAt)
{
    std::vector<EncodedFrame> out;
    for (int n = 0; n < frames; ++n) {
        std::vector<EncodedFrame> e;
        EXPECT_TRUE(encoder.Encode(*TestPattern::Draw(kWidth, kHeight, uint32_t(n)), int64_t(n) * 3000,
                                   n == 0 || n == keyAt, e));
        EXPECT_EQ(e.size(), 1u) << n;
        for (auto& f : e) out.push_back(std::move(f));
    }
    return out;
}

std::unique_ptr<VideoEncoder> encoder()
{
    auto e = VideoEncoder::Create(VideoCodecType::kH264);
    VideoEncoder::Settings s;
    s.width = kWidth;
    s.height = kHeight;
    s.target_bitrate_bps = 500000;
    s.codec = VideoCodecType::kH264;
    // A null encoder stops at the && and is returned as it is, so callers assert the pointer
    // before using it.
    EXPECT_TRUE(e && e->Init(s));
    return e;
}

} // namespace

TEST(H264Codec, RoundTripKeepsThePicturesAndKeyFramesComeOnRequest)
{
    ASSERT_TRUE(videoCodecAvailable(VideoCodecType::kH264));
    auto e = encoder();
    ASSERT_TRUE(e);
    const auto frames = encode(*e, 30, 17);
    ASSERT_EQ(frames.size(), 30u);
    // One decoder takes the frames in order, since a picture between key frames is predicted from
    // earlier ones.
    auto decoder = VideoDecoder::Create(VideoCodecType::kH264);
    ASSERT_TRUE(decoder);
    for (size_t n = 0; n < frames.size(); ++n) {
        SCOPED_TRACE(n);
        const bool key = n == 0 || n == 17;
        EXPECT_EQ(frames[n].keyFrame, key);
        EXPECT_EQ(frames[n].width, kWidth);
        const auto types = nalTypes(frames[n].data);
        if (key) {
            // The parameter sets come with each key frame, so a decoder can start at the later one
            // too.
            EXPECT_EQ(types, (std::vector<int>{7, 8, 5})); // SPS, PPS, IDR slice
        } else {
            EXPECT_EQ(types, (std::vector<int>{1}));
        }
        const I420Buffer::Ptr picture = decoder->Decode(frames[n].data.data(), frames[n].data.size());
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->width(), kWidth);
        ASSERT_EQ(picture->height(), kHeight);
        // The source is drawn again from its number rather than stored. The coding loses detail,
        // so closeness is asked for, not equality.
        EXPECT_GE(psnr(*TestPattern::Draw(kWidth, kHeight, uint32_t(n)), *picture), 30.0);
        EXPECT_EQ(TestPattern::ReadCounter(*picture), uint16_t(n));
    }
}

TEST(H264Codec, APictureWithoutItsReferenceIsNotShownUntilTheNextKeyFrame)
{
    auto e = encoder();
    ASSERT_TRUE(e);
    const auto frames = encode(*e, 20, 12);
    auto decoder = VideoDecoder::Create(VideoCodecType::kH264);
    ASSERT_TRUE(decoder);
    for (size_t n = 0; n < frames.size(); ++n) {
        SCOPED_TRACE(n);
        // Pictures 6 to 11 build on the lost one, directly or through each other. Number 12 is a
        // key frame and needs none of them.
        if (n == 5) continue; // lost
        const I420Buffer::Ptr picture = decoder->Decode(frames[n].data.data(), frames[n].data.size());
        if (n > 5 && n < 12) {
            EXPECT_FALSE(picture);
        } else {
            ASSERT_TRUE(picture);
            EXPECT_EQ(TestPattern::ReadCounter(*picture), uint16_t(n));
        }
    }
    EXPECT_FALSE(decoder->Decode(nullptr, 0));
    const uint8_t garbage[] = {0, 0, 0, 1, 0x65, 0xff, 0xff, 0xff, 0xff};
    // A fresh decoder has seen no parameter sets, so this IDR slice has nothing to be decoded
    // with; the decoder above would still hold some.
    EXPECT_FALSE(VideoDecoder::Create(VideoCodecType::kH264)->Decode(garbage, sizeof garbage));
}

TEST(H264Codec, EncoderRefusesWhatItCannotEncode)
{
    auto e = VideoEncoder::Create(VideoCodecType::kH264);
    ASSERT_TRUE(e);
    std::vector<EncodedFrame> out;
    EXPECT_FALSE(e->Encode(*TestPattern::Draw(kWidth, kHeight, 0), 0, true, out)); // not initialised
    EXPECT_FALSE(e->Init({0, kHeight, 30, 500000, 1, -6, VideoCodecType::kH264}));
    // The same object is used again, so a refused Init must not spoil a later one.
    ASSERT_TRUE(e->Init({kWidth, kHeight, 30, 500000, 1, -6, VideoCodecType::kH264}));
    EXPECT_FALSE(e->Encode(*TestPattern::Draw(640, 360, 0), 0, true, out)); // another size
    EXPECT_TRUE(e->SetBitrate(250000));
    EXPECT_EQ(e->settings().target_bitrate_bps, 250000);
    EXPECT_FALSE(e->SetBitrate(0));
    // No Encode call here succeeds, and a refused one must not leave a frame in the list.
    EXPECT_TRUE(out.empty());
}

#endif
