/*
 * Converts pictures to I420 by two paths: MJPEG is decoded by libjpeg-turbo and then rotated in a
 * second step, while raw formats go through libyuv, which converts and rotates in one call.
 * ConvertToI420 checks dimensions and byte counts before a library reads the pixels, because
 * libyuv works from the dimensions it is given. Packed rows with padding are first copied into a
 * tight buffer. The functions share no mutable state; each call works on its own buffers.
 */
#include "Media/Video/Convert.h"

#include <libyuv/convert.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/rotate.h>
#include <libyuv/video_common.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace Media::Video {

namespace {

uint32_t fourccOf(VideoType type)
{
    switch (type) {
    case VideoType::kI420: return libyuv::FOURCC_I420;
    case VideoType::kIYUV: return libyuv::FOURCC_IYUV;
    case VideoType::kRGB24: return libyuv::FOURCC_24BG;
    case VideoType::kABGR: return libyuv::FOURCC_ABGR;
    case VideoType::kARGB: return libyuv::FOURCC_ARGB;
    case VideoType::kARGB4444: return libyuv::FOURCC_R444;
    case VideoType::kRGB565: return libyuv::FOURCC_RGBP;
    case VideoType::kARGB1555: return libyuv::FOURCC_RGBO;
    case VideoType::kYUY2: return libyuv::FOURCC_YUY2;
    case VideoType::kYV12: return libyuv::FOURCC_YV12;
    case VideoType::kUYVY: return libyuv::FOURCC_UYVY;
    case VideoType::kNV21: return libyuv::FOURCC_NV21;
    case VideoType::kNV12: return libyuv::FOURCC_NV12;
    case VideoType::kBGRA: return libyuv::FOURCC_BGRA;
    // 0 marks a type with no raw conversion, which ConvertToI420 reports as Unsupported. MJPEG has
    // no entry because it branches off before this lookup.
    default: return 0;
    }
}

libyuv::RotationMode rotationOf(VideoRotation rotation)
{
    switch (rotation) {
    case VideoRotation::kRotation90: return libyuv::kRotate90;
    case VideoRotation::kRotation180: return libyuv::kRotate180;
    case VideoRotation::kRotation270: return libyuv::kRotate270;
    default: return libyuv::kRotate0;
    }
}

bool swapsSides(VideoRotation rotation)
{
    return rotation == VideoRotation::kRotation90 || rotation == VideoRotation::kRotation270;
}

ConvertResult fromJpeg(const uint8_t* data, size_t size, int width, int height, VideoRotation rotation)
{
    // The length is cast to unsigned long below, which has only 32 bits on some platforms, so a
    // larger one is refused rather than cut short.
    if (size == 0 || size > 0xffffffffu) return {nullptr, ConvertError::BadJpeg};
    // The deleter destroys the decompressor on each of the returns below.
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
    if (!tj) return {nullptr, ConvertError::Unsupported};
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), data, static_cast<unsigned long>(size), &w, &h, &subsampling, &colorspace) != 0)
        return {nullptr, ConvertError::BadJpeg};
    // Compared before anything is allocated, so the size written in the JPEG header cannot by
    // itself decide how much memory is taken.
    if (w != width || h != height) return {nullptr, ConvertError::BadSize};
    I420Buffer::Ptr out = I420Buffer::Create(w, h);
    if (!out) return {nullptr, ConvertError::BadSize};
    // A 4:2:0 YCbCr JPEG already has I420's plane layout, so it is decoded straight into the
    // output planes. Other subsamplings and colour spaces take the detour through 32-bit pixels.
    if (subsampling == TJSAMP_420 && colorspace == TJCS_YCbCr) {
        unsigned char* planes[3] = {out->mutableY(), out->mutableU(), out->mutableV()};
        int strides[3] = {out->strideY(), out->strideU(), out->strideV()};
        if (tjDecompressToYUVPlanes(tj.get(), data, static_cast<unsigned long>(size), planes, w, strides, h, 0) != 0)
            return {nullptr, ConvertError::BadJpeg};
    } else {
        std::vector<uint8_t> argb(size_t(w) * size_t(h) * 4);
        // libyuv's ARGB names a little-endian word, whose bytes lie in memory as B, G, R, A.
        // TJPF_BGRX writes that order; another pixel format here would exchange colours.
        if (tjDecompress2(tj.get(), data, static_cast<unsigned long>(size), argb.data(), w, w * 4, h, TJPF_BGRX, 0) !=
            0)
            return {nullptr, ConvertError::BadJpeg};
        libyuv::ARGBToI420(argb.data(), w * 4, out->mutableY(), out->strideY(), out->mutableU(), out->strideU(),
                           out->mutableV(), out->strideV(), w, h);
    }
    return {RotateI420(std::move(out), rotation), ConvertError::None};
}

} // namespace

I420Buffer::Ptr RotateI420(I420Buffer::Ptr in, VideoRotation rotation)
{
    // Without rotation the caller gets the same buffer back, not a copy; a null input also comes
    // back as null.
    if (rotation == VideoRotation::kRotation0 || !in) return in;
    const bool swap = swapsSides(rotation);
    I420Buffer::Ptr out = I420Buffer::Create(swap ? in->height() : in->width(), swap ? in->width() : in->height());
    if (!out) return nullptr;
    // Width and height are those of the source. Only the output buffer has its sides exchanged for
    // 90 and 270 degrees.
    libyuv::I420Rotate(in->dataY(), in->strideY(), in->dataU(), in->strideU(), in->dataV(), in->strideV(),
                       out->mutableY(), out->strideY(), out->mutableU(), out->strideU(), out->mutableV(),
                       out->strideV(), in->width(), in->height(), rotationOf(rotation));
    return out;
}

ConvertResult ConvertToI420(VideoType type, const uint8_t* data, size_t size, int width, int height, int strideBytes,
                            VideoRotation rotation)
{
    // The sign of height only tells the row order, so limits, lengths and buffer sizes use the
    // absolute value.
    const int rows = std::abs(height);
    if (data == nullptr || width <= 0 || rows == 0 || width > I420Buffer::kMaxSide || rows > I420Buffer::kMaxSide ||
        strideBytes < 0)
        return {nullptr, ConvertError::BadSize};
    if (type == VideoType::kMJPEG) {
        if (height < 0) return {nullptr, ConvertError::BadSize};
        return fromJpeg(data, size, width, height, rotation);
    }
    const uint32_t fourcc = fourccOf(type);
    if (fourcc == 0) return {nullptr, ConvertError::Unsupported};
    const uint64_t rowBytes = PackedRowBytes(type, width);
    const uint64_t tight = CalcBufferSize(type, width, rows);
    std::vector<uint8_t> repacked;
    // rowBytes is 0 for formats that are not packed, and for them the only stride accepted besides
    // 0 is the width itself. A stride equal to the tight row needs no copy and falls through to
    // the plain length check.
    if (strideBytes != 0 && uint64_t(strideBytes) != (rowBytes ? rowBytes : uint64_t(width))) {
        // Only packed formats take a row stride: their rows are copied tight.
        if (rowBytes == 0 || uint64_t(strideBytes) < rowBytes) return {nullptr, ConvertError::BadSize};
        // The last row must bring its padding too. YUY2 at 640x480 has 1280 bytes a row; with a
        // stride of 1344 the input must be 645120 bytes, and 614400 remain after the copy.
        if (uint64_t(size) != uint64_t(strideBytes) * uint64_t(rows)) return {nullptr, ConvertError::WrongLength};
        repacked.resize(size_t(tight));
        for (int r = 0; r < rows; ++r)
            std::memcpy(repacked.data() + size_t(r) * rowBytes, data + size_t(r) * size_t(strideBytes),
                        size_t(rowBytes));
        // data now points into repacked, which therefore has to live until the conversion below is
        // done.
        data = repacked.data();
        size = repacked.size();
    } else if (uint64_t(size) != tight) {
        return {nullptr, ConvertError::WrongLength};
    }
    const bool swap = swapsSides(rotation);
    I420Buffer::Ptr out = I420Buffer::Create(swap ? rows : width, swap ? width : rows);
    if (!out) return {nullptr, ConvertError::BadSize};
    // The crop starts at 0, 0 and covers the whole picture, in dimensions before rotation. The
    // signed height goes in as the source height, where a negative value makes libyuv flip the
    // rows, while the crop height must be the positive rows.
    if (libyuv::ConvertToI420(data, size, out->mutableY(), out->strideY(), out->mutableU(), out->strideU(),
                              out->mutableV(), out->strideV(), 0, 0, width, height, width, rows, rotationOf(rotation),
                              fourcc) != 0)
        return {nullptr, ConvertError::Unsupported};
    return {std::move(out), ConvertError::None};
}

const char* toString(ConvertError error)
{
    switch (error) {
    case ConvertError::None: return "none";
    case ConvertError::BadSize: return "bad size";
    case ConvertError::WrongLength: return "wrong length";
    case ConvertError::Unsupported: return "unsupported format";
    case ConvertError::BadJpeg: return "bad JPEG";
    }
    // Reached only by a value outside the enum. With no default in the switch, compilers can warn
    // about an enumerator left out.
    return "unknown";
}

} // namespace Media::Video
