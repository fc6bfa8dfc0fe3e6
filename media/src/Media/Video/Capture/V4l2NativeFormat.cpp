/*
 * Walks three nested V4L2 enumerations, formats, then sizes, then intervals, and writes one flat
 * entry for each combination. Each level counts its index up from 0 until the driver refuses it,
 * which is how V4L2 marks the end of a list. A format for which no size is listed leaves no entry.
 */
#include "Media/Video/Capture/V4l2NativeFormat.h"

#include <linux/videodev2.h>

namespace Media::Video::Capture {

namespace {

// VIDIOC_TRY_FMT answers as VIDIOC_S_FMT would but leaves the node's settings alone.
uint32_t fieldOf(V4l2Io& io, int fd, uint32_t fourcc, uint32_t width, uint32_t height)
{
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    f.fmt.pix.pixelformat = fourcc;
    f.fmt.pix.width = width;
    f.fmt.pix.height = height;
    f.fmt.pix.field = V4L2_FIELD_ANY;
    return io.ioctl(fd, VIDIOC_TRY_FMT, &f) == 0 ? f.fmt.pix.field : uint32_t(V4L2_FIELD_ANY);
}

void addIntervals(V4l2Io& io, int fd, V4l2NativeFormat base, std::vector<V4l2NativeFormat>& out)
{
    v4l2_frmivalenum ival{};
    ival.pixel_format = base.fourcc;
    ival.width = base.width;
    ival.height = base.height;
    for (ival.index = 0; io.ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &ival) == 0; ++ival.index) {
        // The smallest interval is the highest rate: a range from 1/30 to 1/5 second gives 1/30.
        const v4l2_fract f = ival.type == V4L2_FRMIVAL_TYPE_DISCRETE ? ival.discrete : ival.stepwise.min;
        V4l2NativeFormat n = base;
        n.intervalListed = true;
        n.intervalNumerator = f.numerator;
        n.intervalDenominator = f.denominator;
        out.push_back(n);
        if (ival.type != V4L2_FRMIVAL_TYPE_DISCRETE) return;
    }
    // Without a single interval the size is still listed once, with intervalListed false;
    // readDevice then assumes 30 frames a second.
    if (ival.index == 0) out.push_back(base);
}

} // namespace

std::vector<V4l2NativeFormat> ListNativeFormats(V4l2Io& io, int fd, bool withField)
{
    std::vector<V4l2NativeFormat> out;
    v4l2_fmtdesc fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (fmt.index = 0; io.ioctl(fd, VIDIOC_ENUM_FMT, &fmt) == 0; ++fmt.index) {
        v4l2_frmsizeenum size{};
        size.pixel_format = fmt.pixelformat;
        for (size.index = 0; io.ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
            const bool discrete = size.type == V4L2_FRMSIZE_TYPE_DISCRETE;
            V4l2NativeFormat base;
            base.fourcc = fmt.pixelformat;
            base.width = discrete ? size.discrete.width : size.stepwise.max_width;
            base.height = discrete ? size.discrete.height : size.stepwise.max_height;
            if (withField) base.field = fieldOf(io, fd, base.fourcc, base.width, base.height);
            addIntervals(io, fd, base, out);
            // A range is described completely by index 0, so further indexes are not asked.
            if (!discrete) break;
        }
    }
    return out;
}

} // namespace Media::Video::Capture
