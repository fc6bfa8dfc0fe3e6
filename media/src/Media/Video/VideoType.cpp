/*
 * Works out how many bytes a row or a whole picture takes in a pixel format, and gives each format
 * a printable name. CalcBufferSize sizes the 4:2:0 formats itself and leaves packed ones to
 * PackedRowBytes, multiplied by the height. Nothing here keeps state, and a result of 0 means
 * there is no size to give.
 */
#include "Media/Video/VideoType.h"

namespace Media::Video {

uint64_t PackedRowBytes(VideoType type, int width)
{
    if (width <= 0) return 0;
    const uint64_t w = uint64_t(width);
    switch (type) {
    case VideoType::kRGB24: return 3 * w;
    case VideoType::kARGB4444:
    case VideoType::kRGB565:
    case VideoType::kARGB1555: return 2 * w;
    case VideoType::kYUY2:
    // Two neighbouring pixels share four bytes, so an odd width is rounded up to a whole pair:
    // width 5 gives 3 pairs, 12 bytes.
    case VideoType::kUYVY: return 2 * ((w + 1) / 2) * 2;
    case VideoType::kABGR:
    case VideoType::kARGB:
    case VideoType::kBGRA: return 4 * w;
    default: return 0;
    }
}

uint64_t CalcBufferSize(VideoType type, int width, int height)
{
    if (width <= 0 || height <= 0) return 0;
    const uint64_t w = uint64_t(width), h = uint64_t(height);
    switch (type) {
    case VideoType::kI420:
    case VideoType::kIYUV:
    case VideoType::kYV12:
    case VideoType::kNV12:
    // Chroma is halved in both directions and rounded up, so an odd last column or row keeps its
    // samples: 5x3 gives 15 + 2 * 3 * 2 = 27 bytes.
    case VideoType::kNV21: return w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2);
    case VideoType::kMJPEG:
    case VideoType::kUnknown: return 0;
    default: return PackedRowBytes(type, width) * h;
    }
}

const char* VideoTypeName(VideoType type)
{
    switch (type) {
    case VideoType::kI420: return "I420";
    case VideoType::kIYUV: return "IYUV";
    case VideoType::kRGB24: return "RGB24";
    case VideoType::kABGR: return "ABGR";
    case VideoType::kARGB: return "ARGB";
    case VideoType::kARGB4444: return "ARGB4444";
    case VideoType::kRGB565: return "RGB565";
    case VideoType::kARGB1555: return "ARGB1555";
    case VideoType::kYUY2: return "YUY2";
    case VideoType::kYV12: return "YV12";
    case VideoType::kUYVY: return "UYVY";
    case VideoType::kMJPEG: return "MJPEG";
    case VideoType::kNV21: return "NV21";
    case VideoType::kNV12: return "NV12";
    case VideoType::kBGRA: return "BGRA";
    case VideoType::kUnknown: break;
    }
    return "Unknown";
}

} // namespace Media::Video
