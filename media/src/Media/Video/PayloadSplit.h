#pragma once
// Media::Video::splitPayload: the sizes of the RTP payloads a frame of `size` bytes is cut into
// when each may carry at most `room` bytes of it: as few as fit, balanced (the first ones one byte
// more where it does not divide evenly). Empty for an empty frame or no room.

#include <cstddef>
#include <vector>

namespace Media::Video {

inline std::vector<size_t> splitPayload(size_t size, size_t room)
{
    std::vector<size_t> sizes;
    if (size == 0 || room == 0) return sizes;
    const size_t count = (size + room - 1) / room;
    const size_t base = size / count, extra = size % count;
    for (size_t i = 0; i < count; ++i) sizes.push_back(base + (i < extra ? 1 : 0));
    return sizes;
}

} // namespace Media::Video
