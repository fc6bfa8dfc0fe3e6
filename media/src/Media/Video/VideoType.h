#pragma once
// Media::Video::VideoType: the pixel formats frames arrive in from cameras and screens, with the
// bytes a picture of a size takes in each raw format (tight rows). MJPEG has no fixed size.

#include <cstddef>
#include <cstdint>

namespace Media::Video {

enum class VideoType {
    kUnknown,
    kI420,
    kIYUV,
    kRGB24,
    kABGR,
    kARGB,
    kARGB4444,
    kRGB565,
    kARGB1555,
    kYUY2,
    kYV12,
    kUYVY,
    kMJPEG,
    kNV21,
    kNV12,
    kBGRA,
};

// Bytes of a width x height picture with tight rows; 0 for MJPEG, unknown types and bad sizes.
// 64-bit arithmetic throughout.
[[nodiscard]] uint64_t CalcBufferSize(VideoType type, int width, int height);
// Bytes of one row of a packed format (0 for planar, MJPEG and unknown types).
[[nodiscard]] uint64_t PackedRowBytes(VideoType type, int width);
[[nodiscard]] const char* VideoTypeName(VideoType type);

} // namespace Media::Video
