#pragma once
// Media::Video::Capture::VideoCaptureCapability: one way a camera can capture: size, the highest
// frame rate, the pixel format and whether the picture is interlaced.

#include "Media/Video/VideoType.h"

#include <cstdint>

namespace Media::Video::Capture {

struct VideoCaptureCapability {
    int32_t width = 0;
    int32_t height = 0;
    int32_t maxFPS = 0;
    VideoType videoType = VideoType::kUnknown;
    bool interlaced = false;

    // 64-bit: a driver's sizes are outside input and their product may not fit 32 bits.
    int64_t area() const { return int64_t(width) * int64_t(height); }
    bool operator==(const VideoCaptureCapability& o) const
    {
        return width == o.width && height == o.height && maxFPS == o.maxFPS && videoType == o.videoType &&
               interlaced == o.interlaced;
    }
};

} // namespace Media::Video::Capture
