#pragma once
// Media::Video::Capture::V4l2CaptureModule: capture from one V4L2 node (through V4l2Io, libv4l2 on
// the machine) with mmap streaming (four buffers). StartCapture sets the format and frame rate (the
// driver may give a nearby size: the settings say what it gave) and starts the capture thread,
// which waits on the node and a stop event, hands each buffer's bytesused to IncomingFrame and
// queues it again. A driver that sets another frame rate than the one asked for leaves the capture
// stalled: the start gives 0 but nothing streams (the send stream's no-picture alarm tells). While
// a capture is open, streaming or stalled, another start gives -1 until StopCapture, which ends and
// joins the thread before the buffers and the node go. An input that reports vertically flipped
// (bottom-up) pictures has every picture turned by 180 degrees.

#include "Media/Video/Capture/V4l2Io.h"
#include "Media/Video/Capture/V4l2Stream.h"
#include "Media/Video/Capture/VideoCaptureImpl.h"

#include <memory>

namespace Media::Video::Capture {

class V4l2CaptureModule final : public VideoCaptureImpl {
public:
    explicit V4l2CaptureModule(std::string node, std::shared_ptr<V4l2Io> io = V4l2Io::machine());
    ~V4l2CaptureModule() override;

    int32_t StartCapture(const VideoCaptureCapability& capability) override;
    int32_t StopCapture() override;
    bool CaptureStarted() override { return m_stream && m_stream->running(); }

private:
    void releaseDevice();

    std::string m_node;
    std::shared_ptr<V4l2Io> m_io;
    int m_fd = -1;
    std::unique_ptr<V4l2Stream> m_stream;
};

} // namespace Media::Video::Capture
