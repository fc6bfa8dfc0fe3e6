/*
 * Opens a V4L2 node, sets the format and then the frame rate on it, and lets a V4l2Stream deliver
 * the buffers to IncomingFrame on the stream's own thread. m_fd marks the state: it is -1 when
 * idle and 0 or more while a capture is open, whether or not a stream exists. A start that fails
 * once the node is open ends in releaseDevice, as StopCapture does, so the object can be started
 * again.
 */
#include "Media/Video/Capture/V4l2CaptureModule.h"

#include "Log/Log.h"
#include "Media/Video/Capture/V4l2DeviceInfo.h"

#include <fcntl.h>
#include <linux/videodev2.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace Media::Video::Capture {

namespace {

constexpr int kDefaultFps = 30;

} // namespace

V4l2CaptureModule::V4l2CaptureModule(std::string node, std::shared_ptr<V4l2Io> io)
    : VideoCaptureImpl(node), m_node(std::move(node)), m_io(std::move(io))
{}

V4l2CaptureModule::~V4l2CaptureModule()
{
    StopCapture();
}

// The stream goes first because its destructor still uses the descriptor to turn streaming off and
// unmap the buffers. With m_fd at -1 a repeated call does nothing.
void V4l2CaptureModule::releaseDevice()
{
    m_stream.reset();
    if (m_fd >= 0) m_io->close(m_fd);
    m_fd = -1;
}

int32_t V4l2CaptureModule::StartCapture(const VideoCaptureCapability& capability)
{
    if (m_fd >= 0) {
        LOG_FLT("V4L2 %s: capturing is already started", m_node.c_str());
        return -1;
    }
    const uint32_t fourcc = V4l2DeviceInfo::fourccOfType(capability.videoType);
    if (fourcc == 0) return -1;
    m_fd = m_io->open(m_node, O_RDWR | O_NONBLOCK);
    if (m_fd < 0) {
        LOG_WRN("V4L2 %s: cannot open: %s", m_node.c_str(), std::strerror(errno));
        m_fd = -1;
        return -1;
    }
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = uint32_t(capability.width);
    fmt.fmt.pix.height = uint32_t(capability.height);
    fmt.fmt.pix.pixelformat = fourcc;
    fmt.fmt.pix.field = V4L2_FIELD_ANY;
    // A driver may accept the call yet put another pixel format in fmt, and its pictures would
    // then be read as the wrong type. A changed size is taken over below.
    if (m_io->ioctl(m_fd, VIDIOC_S_FMT, &fmt) != 0 || fmt.fmt.pix.pixelformat != fourcc) {
        LOG_WRN("V4L2 %s: format %dx%d %s refused", m_node.c_str(), capability.width, capability.height,
                VideoTypeName(capability.videoType));
        releaseDevice();
        return -1;
    }
    const int fps = capability.maxFPS > 0 ? capability.maxFPS : kDefaultFps;
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    parm.parm.capture.timeperframe = {1, uint32_t(fps)};
    // Drivers without rates refuse it; capture goes on.
    const bool rated = m_io->ioctl(m_fd, VIDIOC_S_PARM, &parm) == 0 && parm.parm.capture.timeperframe.numerator > 0;
    // Rounded down as in the device list: an answer of 1001/30000 gives 29, which matches a listed
    // 29 but not a requested 30.
    const int given =
        rated ? int(parm.parm.capture.timeperframe.denominator / parm.parm.capture.timeperframe.numerator) : fps;
    if (given != fps) {
        // Stalled until stopped: the node stays open, nothing streams.
        LOG_WRN("V4L2 %s: frame rate %d refused (the driver sets %d)", m_node.c_str(), fps, given);
        return 0;
    }
    m_stream = std::make_unique<V4l2Stream>(m_io, m_fd, m_node);
    if (!m_stream->start()) {
        releaseDevice();
        return -1;
    }
    const bool flipped = V4l2DeviceInfo::InputFlipped(*m_io, m_fd);
    if (flipped) LOG_EVT("V4L2 %s: the input gives flipped (bottom-up) pictures", m_node.c_str());
    // Flip and settings are in place before run starts the thread that delivers pictures.
    setFlipped(flipped);
    VideoCaptureCapability settings = capability;
    settings.width = int32_t(fmt.fmt.pix.width);
    settings.height = int32_t(fmt.fmt.pix.height);
    if (rated) settings.maxFPS = given;
    setSettings(settings);
    const int stride = capability.videoType == VideoType::kMJPEG ? 0 : int(fmt.fmt.pix.bytesperline);
    const int tight = int(PackedRowBytes(settings.videoType, settings.width));
    // A planar format's rows are tight; a packed one's may carry the driver's padding.
    m_stream->run(
        [this, settings, stride = tight > 0 ? stride : 0](const uint8_t* data, size_t bytesUsed) {
            // Time of delivery on the steady clock; the driver's own buffer timestamp is not used.
            const int64_t nowUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count();
            IncomingFrame(data, bytesUsed, settings, nowUs, stride);
        },
        {}, "V4L2CAP");
    return 0;
}

int32_t V4l2CaptureModule::StopCapture()
{
    // Joining the thread first ends the calls into this object, which the handler reaches through
    // its captured this.
    if (m_stream) m_stream->stop();
    releaseDevice();
    return 0;
}

} // namespace Media::Video::Capture
