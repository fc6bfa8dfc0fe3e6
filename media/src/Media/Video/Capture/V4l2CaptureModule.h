#pragma once
// Media::Video::Capture::V4l2CaptureModule: capture from one V4L2 node through libv4l2 with mmap
// streaming (four buffers). StartCapture sets the format and frame rate (the driver may give a
// nearby size: the settings say what it gave) and starts the capture thread, which waits on the
// node and a stop event, hands each buffer's bytesused to IncomingFrame and queues it again.
// StopCapture ends and joins the thread before the buffers and the node go.

#include "Media/Video/Capture/VideoCaptureImpl.h"

#include <atomic>
#include <thread>
#include <vector>

namespace Media::Video::Capture {

class V4l2CaptureModule final : public VideoCaptureImpl {
public:
    explicit V4l2CaptureModule(std::string node);
    ~V4l2CaptureModule() override;

    int32_t StartCapture(const VideoCaptureCapability& capability) override;
    int32_t StopCapture() override;
    bool CaptureStarted() override { return m_thread.joinable(); }

private:
    struct Buffer {
        void* start = nullptr;
        size_t length = 0;
    };
    void run(VideoCaptureCapability settings, int stride);
    void releaseDevice();

    std::string m_node;
    int m_fd = -1;
    int m_stopEvent = -1;
    std::vector<Buffer> m_buffers;
    std::thread m_thread;
};

} // namespace Media::Video::Capture
