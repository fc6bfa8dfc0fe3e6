#pragma once
// Media::Video::ConvertToI420: a camera or screen picture in any VideoType to a new I420 buffer,
// rotated. Camera bytes are outside input: a raw picture must be exactly the size its format,
// dimensions and row stride give (a row stride for packed formats only), MJPEG goes through
// libjpeg-turbo with its own dimensions checked against the caller's. A negative height takes an
// RGB picture bottom-up. Any thread.

#include "Media/Video/I420Buffer.h"
#include "Media/Video/VideoFrame.h"
#include "Media/Video/VideoType.h"

#include <cstddef>
#include <cstdint>

namespace Media::Video {

enum class ConvertError { None, BadSize, WrongLength, Unsupported, BadJpeg };

struct ConvertResult {
    I420Buffer::Ptr buffer;
    ConvertError error = ConvertError::None;
};

// strideBytes 0: tight rows. For planar formats the stride is the luma row's (chroma rows half).
[[nodiscard]] ConvertResult ConvertToI420(VideoType type, const uint8_t* data, size_t size, int width, int height,
                                          int strideBytes = 0, VideoRotation rotation = VideoRotation::kRotation0);
// The picture turned by rotation into a new buffer (itself for no rotation); null when the turned
// size is refused.
[[nodiscard]] I420Buffer::Ptr RotateI420(I420Buffer::Ptr buffer, VideoRotation rotation);
[[nodiscard]] const char* toString(ConvertError error);

} // namespace Media::Video
