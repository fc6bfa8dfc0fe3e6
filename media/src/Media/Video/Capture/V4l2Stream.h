#pragma once
// Media::Video::Capture::V4l2Stream: mmap streaming (four buffers) on a V4L2 node the caller has
// opened and set up. start maps and queues the buffers and turns streaming on; run starts the
// thread, which waits on the node and a stop event and hands each filled buffer (its bytesused) to
// the handler before queueing it again; a dequeue that fails ends the thread after the failure
// handler. stop (also the destructor) ends and joins the thread, turns streaming off and unmaps the
// buffers; the node stays the caller's. The owner's thread starts and stops it.

#include "Media/Video/Capture/V4l2Io.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Media::Video::Capture {

class V4l2Stream {
public:
    using Handler = std::function<void(const uint8_t* data, size_t bytesUsed)>;
    using Failure = std::function<void(int error)>; // errno of the failed dequeue

    V4l2Stream(std::shared_ptr<V4l2Io> io, int fd, std::string node);
    ~V4l2Stream();
    V4l2Stream(const V4l2Stream&) = delete;
    V4l2Stream& operator=(const V4l2Stream&) = delete;

    // False when the driver refuses a step; what was mapped is unmapped again.
    bool start();
    void run(Handler onBuffer, Failure onFailure, const char* threadName);
    void stop();
    bool running() const { return m_thread.joinable(); }

private:
    struct Buffer {
        void* start = nullptr;
        size_t length = 0;
    };
    bool mapBuffers();
    void release();
    void loop(const Handler& onBuffer, const Failure& onFailure);

    std::shared_ptr<V4l2Io> m_io;
    const int m_fd;
    const std::string m_node;
    int m_stopEvent = -1;
    std::vector<Buffer> m_buffers;
    bool m_streaming = false;
    std::thread m_thread;
};

} // namespace Media::Video::Capture
