#pragma once
// Media::Video::TestPattern: the synthetic camera's picture: eight colour bars that move left by
// width/160 pixels a frame, above a band with the frame counter as 16 black or white cells (most
// significant first). With a tint (0xRRGGBB) the area above the band is that one colour instead of
// the bars, so that pictures of several cameras tell apart on screen. ReadCounter reads the counter
// back from a decoded picture.

#include "Media/Video/I420Buffer.h"

#include <cstdint>
#include <optional>

namespace Media::Video {

class TestPattern {
public:
    static I420Buffer::Ptr Draw(int width, int height, uint32_t frameNumber, std::optional<uint32_t> tint = {});
    // The counter, when every cell is clearly black or white.
    static std::optional<uint16_t> ReadCounter(const I420Buffer& picture);
};

} // namespace Media::Video
