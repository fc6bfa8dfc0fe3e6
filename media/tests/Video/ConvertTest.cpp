/*
 * Checks ConvertToI420 by going round in a circle: a drawn test pattern is packed into a camera
 * format with libyuv or TurboJPEG, converted back, and compared with the pattern. The packing
 * helpers write tight rows, so a picture's length follows from its type and size alone. The tests
 * then bend one condition at a time: the length, the size, the row stride, the rotation or the
 * JPEG content. Each refusal is checked by its error value, so the order of the converter's checks
 * matters too.
 */
#include "Media/Video/Convert.h"
#include "Media/Video/TestPattern.h"

#include <libyuv/convert_from.h>
#include <turbojpeg.h>

#include <gtest/gtest.h>

#include <vector>

using namespace Media::Video;

namespace {

// Both sides are even, so the 4:2:0 chroma planes are exactly 160x90 and the helpers need no
// rounding.
constexpr int kW = 320, kH = 180;

// Packs two bytes per pixel, 115200 for 320x180. UYVY only orders the bytes differently, so the
// YUY2 size serves both. Each 4:2:0 chroma row is written to two output rows.
std::vector<uint8_t> toYuy2(const I420Buffer& p, bool uyvy = false)
{
    std::vector<uint8_t> out(size_t(CalcBufferSize(VideoType::kYUY2, p.width(), p.height())));
    (uyvy ? libyuv::I420ToUYVY : libyuv::I420ToYUY2)(p.dataY(), p.strideY(), p.dataU(), p.strideU(), p.dataV(),
                                                     p.strideV(), out.data(), p.width() * 2, p.width(), p.height());
    return out;
}

std::vector<uint8_t> toNv12(const I420Buffer& p)
{
    std::vector<uint8_t> out(size_t(CalcBufferSize(VideoType::kNV12, p.width(), p.height())));
    // The interleaved chroma follows the luma at once, at byte 57600. A chroma row is 160 pairs of
    // two bytes, so its stride is again the width.
    uint8_t* uv = out.data() + size_t(p.width()) * p.height();
    libyuv::I420ToNV12(p.dataY(), p.strideY(), p.dataU(), p.strideU(), p.dataV(), p.strideV(), out.data(), p.width(),
                       uv, p.width(), p.width(), p.height());
    return out;
}

std::vector<uint8_t> toJpeg(const I420Buffer& p)
{
    tjhandle tj = tjInitCompress();
    const unsigned char* planes[3] = {p.dataY(), p.dataU(), p.dataV()};
    int strides[3] = {p.strideY(), p.strideU(), p.strideV()};
    // A null pointer makes TurboJPEG allocate the output itself. It must go back through tjFree,
    // and only after the bytes are copied out.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(tjCompressFromYUVPlanes(tj, planes, p.width(), strides, p.height(), TJSAMP_420, &jpeg, &size, 90, 0), 0);
    std::vector<uint8_t> out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

// Runs over all planes in one comparison from dataY, 86400 bytes for 320x180, or the first 57600
// for luma only. This needs planes that lie back to back without row padding.
bool planesEqual(const I420Buffer& a, const I420Buffer& b, bool lumaOnly = false)
{
    if (a.width() != b.width() || a.height() != b.height()) return false;
    const size_t luma = size_t(a.width()) * a.height();
    return std::equal(a.dataY(), a.dataY() + (lumaOnly ? luma : a.size()), b.dataY());
}

} // namespace

TEST(Convert, CameraFormatsComeBackPixelForPixel)
{
    const I420Buffer::Ptr source = TestPattern::Draw(kW, kH, 1234);
    const struct {
        const char* name;
        VideoType type;
        std::vector<uint8_t> bytes;
        bool exact;     // every plane equal
        bool lumaExact; // the luma plane equal
        // 99 is a floor that identical pictures have to reach; 35 leaves room for what JPEG loses
        // at quality 90.
        double minPsnr;
    } cases[] = {
        {"NV12", VideoType::kNV12, toNv12(*source), true, true, 99},
        // 4:2:2 chroma averages back to 4:2:0 exactly: the pattern's chroma is the same in row pairs.
        {"YUY2", VideoType::kYUY2, toYuy2(*source), true, true, 99},
        {"UYVY", VideoType::kUYVY, toYuy2(*source, true), true, true, 99},
        {"I420", VideoType::kI420, std::vector<uint8_t>(source->dataY(), source->dataY() + source->size()), true, true,
         99},
        {"MJPEG", VideoType::kMJPEG, toJpeg(*source), false, false, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConvertResult r = ConvertToI420(c.type, c.bytes.data(), c.bytes.size(), kW, kH);
        ASSERT_EQ(r.error, ConvertError::None);
        ASSERT_TRUE(r.buffer);
        // Compared with the flag rather than just expected true, so the MJPEG row also requires
        // that the picture differs.
        EXPECT_EQ(planesEqual(*source, *r.buffer), c.exact);
        EXPECT_EQ(planesEqual(*source, *r.buffer, true), c.lumaExact);
        EXPECT_GE(psnr(*source, *r.buffer), c.minPsnr);
        // The number drawn into the picture must still be readable after JPEG loss, where a byte
        // comparison is no use.
        EXPECT_EQ(TestPattern::ReadCounter(*r.buffer), 1234);
    }
}

TEST(Convert, RawPicturesMustHaveTheirExactLength)
{
    const I420Buffer::Ptr source = TestPattern::Draw(kW, kH, 1);
    const auto yuy2 = toYuy2(*source);
    const auto nv12 = toNv12(*source);
    // The rows refer to the vectors above instead of copying them. YUY2 needs 115200 bytes and
    // NV12 86400, so a picture that is too long is refused just like one that is too short.
    const struct {
        VideoType type;
        const std::vector<uint8_t>& bytes;
        size_t size;
        ConvertError error;
    } cases[] = {
        {VideoType::kYUY2, yuy2, yuy2.size() - 1, ConvertError::WrongLength},
        {VideoType::kYUY2, yuy2, yuy2.size() / 2, ConvertError::WrongLength},
        {VideoType::kNV12, nv12, nv12.size() - 1, ConvertError::WrongLength},
        {VideoType::kNV12, yuy2, yuy2.size(), ConvertError::WrongLength}, // longer than an NV12 picture
        {VideoType::kUnknown, yuy2, yuy2.size(), ConvertError::Unsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(VideoTypeName(c.type));
        EXPECT_EQ(ConvertToI420(c.type, c.bytes.data(), c.size, kW, kH).error, c.error);
    }
    // With a zero side the length does not fit either, so BadSize shows that the dimensions are
    // judged before the length.
    EXPECT_EQ(ConvertToI420(VideoType::kYUY2, yuy2.data(), yuy2.size(), 0, kH).error, ConvertError::BadSize);
    EXPECT_EQ(ConvertToI420(VideoType::kYUY2, yuy2.data(), yuy2.size(), kW, 0).error, ConvertError::BadSize);
    // Sizes are 64-bit: a picture larger than 4 GiB does not wrap.
    EXPECT_EQ(CalcBufferSize(VideoType::kARGB, 40000, 40000), 6400000000ull);
}

TEST(Convert, PaddedRowsAreTakenByTheirStride)
{
    const I420Buffer::Ptr source = TestPattern::Draw(kW, kH, 7);
    const auto tight = toYuy2(*source);
    // A row holds 640 bytes of picture and 64 of padding, 704 in all. The 0xee filler would show
    // up in the result if rows were read as tight.
    const int stride = kW * 2 + 64;
    std::vector<uint8_t> padded(size_t(stride) * kH, 0xee);
    for (int r = 0; r < kH; ++r)
        std::copy_n(tight.data() + size_t(r) * kW * 2, kW * 2, padded.data() + size_t(r) * stride);
    const ConvertResult a = ConvertToI420(VideoType::kYUY2, tight.data(), tight.size(), kW, kH);
    const ConvertResult b = ConvertToI420(VideoType::kYUY2, padded.data(), padded.size(), kW, kH, stride);
    ASSERT_TRUE(a.buffer && b.buffer);
    EXPECT_TRUE(planesEqual(*a.buffer, *b.buffer));
    // The last row must bring its padding as well: 704 * 180 = 126720 bytes are wanted, and one
    // less is refused.
    EXPECT_EQ(ConvertToI420(VideoType::kYUY2, padded.data(), padded.size() - 1, kW, kH, stride).error,
              ConvertError::WrongLength);
    // A stride of 320 cannot hold a 640-byte row.
    EXPECT_EQ(ConvertToI420(VideoType::kYUY2, padded.data(), padded.size(), kW, kH, kW).error, ConvertError::BadSize);
}

TEST(Convert, RotationTurnsThePicture)
{
    const I420Buffer::Ptr source = TestPattern::Draw(kW, kH, 3);
    const std::vector<uint8_t> bytes(source->dataY(), source->dataY() + source->size());
    // Stride 0 stands for tight rows here.
    const ConvertResult r =
        ConvertToI420(VideoType::kI420, bytes.data(), bytes.size(), kW, kH, 0, VideoRotation::kRotation90);
    ASSERT_TRUE(r.buffer);
    EXPECT_EQ(r.buffer->width(), kH);
    EXPECT_EQ(r.buffer->height(), kW);
    // Clockwise: the source's bottom-left pixel is the top-left one.
    EXPECT_EQ(r.buffer->dataY()[0], source->dataY()[size_t(kH - 1) * kW]);
    // JPEG takes the rotation too, and a turn by 270 degrees also swaps the sides.
    const auto jpeg = toJpeg(*source);
    const ConvertResult j =
        ConvertToI420(VideoType::kMJPEG, jpeg.data(), jpeg.size(), kW, kH, 0, VideoRotation::kRotation270);
    ASSERT_TRUE(j.buffer);
    EXPECT_EQ(j.buffer->width(), kH);
}

TEST(Convert, RefusesJpegThatIsNotWhatTheCameraSaid)
{
    const auto jpeg = toJpeg(*TestPattern::Draw(kW, kH, 3));
    // The JPEG itself is 320x180, so the announced 640x360 contradicts it.
    EXPECT_EQ(ConvertToI420(VideoType::kMJPEG, jpeg.data(), jpeg.size(), 640, 360).error, ConvertError::BadSize);
    const std::vector<uint8_t> junk(1000, 0x42);
    EXPECT_EQ(ConvertToI420(VideoType::kMJPEG, junk.data(), junk.size(), kW, kH).error, ConvertError::BadJpeg);
    // The first half still begins like a real JPEG, so the missing rest has to be noticed while
    // decoding.
    EXPECT_EQ(ConvertToI420(VideoType::kMJPEG, jpeg.data(), jpeg.size() / 2, kW, kH).error, ConvertError::BadJpeg);
}
