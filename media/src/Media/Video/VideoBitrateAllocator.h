#pragma once
// Media::Video::VideoBitrateAllocator: shares a send stream's rate out among its simulcast layers
// (lowest first). The built-in allocator gives the active layers their minimum from the lowest up
// while the rate lasts (a layer that cannot have its minimum is off, and so is every layer above
// it), then raises them to their target in the same order, and gives what is left to the highest
// layer on, up to its maximum. One stream's configuration at a time.
#include "Media/Video/VideoStream.h"

#include <vector>

namespace Media::Video {

class VideoBitrateAllocator {
public:
    virtual ~VideoBitrateAllocator() = default;
    // Each layer's rate in bits per second, in layer order (0: the layer is off).
    virtual std::vector<int> Allocate(int total_bps) = 0;
};

} // namespace Media::Video
