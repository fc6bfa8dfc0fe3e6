#pragma once
// Media::Video::VideoBitrateAllocatorFactory: makes the rate allocator of a send stream's layers.
// The built-in one makes the simulcast allocator of VideoBitrateAllocator. Stateless: any thread.
#include "Media/Video/VideoBitrateAllocator.h"
#include "Media/Video/VideoStream.h"

#include <memory>
#include <vector>

namespace Media::Video {

class VideoBitrateAllocatorFactory {
public:
    virtual ~VideoBitrateAllocatorFactory() = default;
    virtual std::unique_ptr<VideoBitrateAllocator> CreateVideoBitrateAllocator(
        const std::vector<VideoStream>& layers) = 0;

    static std::unique_ptr<VideoBitrateAllocatorFactory> CreateBuiltinVideoBitrateAllocatorFactory();
};

} // namespace Media::Video
