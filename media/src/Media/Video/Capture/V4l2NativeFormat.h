#pragma once
// Media::Video::Capture::V4l2NativeFormat: one way a V4L2 node captures as its driver lists it (a
// pixel format, a frame size, a frame interval and the field order), and ListNativeFormats, which
// reads them all from an open node through V4l2Io: every format (also those this layer does not
// convert), every discrete size (a stepwise range: its largest) and every discrete interval (a
// stepwise range: its shortest), in the driver's order. Any thread.

#include "Media/Video/Capture/V4l2Io.h"

#include <cstdint>
#include <vector>

namespace Media::Video::Capture {

struct V4l2NativeFormat {
    uint32_t fourcc = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    // Seconds per frame; intervalListed false when the driver lists none for the size.
    bool intervalListed = false;
    uint32_t intervalNumerator = 0;
    uint32_t intervalDenominator = 0;
    uint32_t field = 0; // V4L2_FIELD_*; ANY (0) when not asked or not told
};

// withField: each size's field order as the driver answers VIDIOC_TRY_FMT.
std::vector<V4l2NativeFormat> ListNativeFormats(V4l2Io& io, int fd, bool withField);

} // namespace Media::Video::Capture
