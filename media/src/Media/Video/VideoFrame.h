#pragma once
// Media::Video::VideoFrame: a picture and when it was taken. Copies share the buffer (a counted
// reference), so a copied frame keeps its picture alive on its own.

#include "Media/Video/I420Buffer.h"

#include <cstdint>

namespace Media::Video {

enum class VideoRotation { kRotation0 = 0, kRotation90 = 90, kRotation180 = 180, kRotation270 = 270 };

struct VideoFrame {
    I420Buffer::Ptr buffer;
    int64_t timestamp_us = 0;   // capture time, monotonic
    uint32_t rtp_timestamp = 0; // 90 kHz; set by a receive stream
    VideoRotation rotation = VideoRotation::kRotation0;
    uint16_t id = 0;

    int width() const { return buffer ? buffer->width() : 0; }
    int height() const { return buffer ? buffer->height() : 0; }
};

} // namespace Media::Video
