#pragma once
// Media::Video::VideoSourceInterface: a producer of frames with sinks that each say what they want.
// AddOrUpdateSink registers a sink or changes its wants; RemoveSink returns once no OnFrame call to
// that sink is under way or will start.

#include "Media/Video/VideoSinkInterface.h"

#include <cstdint>
#include <optional>

namespace Media::Video {

struct VideoSinkWants {
    bool rotation_applied = false;
    // Frames larger than this many pixels are scaled down by the source when it can.
    int64_t max_pixel_count = INT64_MAX;
    std::optional<int64_t> target_pixel_count;
    int max_framerate_fps = INT32_MAX;
};

class VideoSourceInterface {
public:
    virtual ~VideoSourceInterface() = default;
    virtual void AddOrUpdateSink(VideoSinkInterface* sink, const VideoSinkWants& wants) = 0;
    virtual void RemoveSink(VideoSinkInterface* sink) = 0;
};

} // namespace Media::Video
