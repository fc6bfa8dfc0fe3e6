/*
 * Runs one capture in the order start, run, stop, polling the node and an eventfd together so that
 * a stop need not wait for a frame. Buffers travel in a circle: queued to the driver, filled,
 * dequeued by loop, given to the handler and queued again. The buffer list is complete before the
 * thread starts and is cleared after the join, so it needs no lock.
 */
#include "Media/Video/Capture/V4l2Stream.h"

#include "Log/Log.h"
#include "Log/Logger.h"

#include <linux/videodev2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Media::Video::Capture {

namespace {

constexpr unsigned kBufferCount = 4;

} // namespace

V4l2Stream::V4l2Stream(std::shared_ptr<V4l2Io> io, int fd, std::string node)
    : m_io(std::move(io)), m_fd(fd), m_node(std::move(node))
{}

V4l2Stream::~V4l2Stream()
{
    stop();
}

bool V4l2Stream::mapBuffers()
{
    v4l2_requestbuffers req{};
    req.count = kBufferCount;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver may change req.count, so the loop goes by its answer and not by kBufferCount.
    if (m_io->ioctl(m_fd, VIDIOC_REQBUFS, &req) != 0 || req.count == 0) return false;
    for (unsigned i = 0; i < req.count; ++i) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (m_io->ioctl(m_fd, VIDIOC_QUERYBUF, &buf) != 0) return false;
        void* start = m_io->mmap(buf.length, m_fd, buf.m.offset);
        if (start == MAP_FAILED) return false;
        // Listed before it is queued, so that release unmaps it if queueing fails.
        m_buffers.push_back({start, buf.length});
        if (m_io->ioctl(m_fd, VIDIOC_QBUF, &buf) != 0) return false;
    }
    return true;
}

void V4l2Stream::release()
{
    for (Buffer& b : m_buffers)
        if (b.start) m_io->munmap(b.start, b.length);
    m_buffers.clear();
    if (m_stopEvent >= 0) ::close(m_stopEvent);
    m_stopEvent = -1;
}

bool V4l2Stream::start()
{
    if (!mapBuffers()) {
        release();
        return false;
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC);
    if (m_stopEvent < 0 || m_io->ioctl(m_fd, VIDIOC_STREAMON, &type) != 0) {
        release();
        return false;
    }
    m_streaming = true;
    return true;
}

void V4l2Stream::run(Handler onBuffer, Failure onFailure, const char* threadName)
{
    m_thread = std::thread([this, onBuffer = std::move(onBuffer), onFailure = std::move(onFailure), threadName] {
        Log::Logger::setThreadName(threadName);
        loop(onBuffer, onFailure);
    });
}

void V4l2Stream::loop(const Handler& onBuffer, const Failure& onFailure)
{
    for (;;) {
        // revents starts at 0 on each pass, so after a signal or the 1000 ms timeout the loop just
        // polls again.
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
        if (::poll(fds, 2, 1000) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        if (m_io->ioctl(m_fd, VIDIOC_DQBUF, &buf) != 0) {
            if (errno == EAGAIN) continue;
            // Saved at once, because logging may change errno.
            const int error = errno;
            LOG_WRN("V4L2 %s: dequeue failed: %s", m_node.c_str(), std::strerror(error));
            if (onFailure) onFailure(error);
            return;
        }
        // A buffer with an index or size outside its mapping is not handed on but still queued
        // again. The data pointer is good only until the handler returns, as the driver may then
        // refill it.
        if (buf.index < m_buffers.size() && buf.bytesused <= m_buffers[buf.index].length)
            onBuffer(static_cast<const uint8_t*>(m_buffers[buf.index].start), buf.bytesused);
        m_io->ioctl(m_fd, VIDIOC_QBUF, &buf);
    }
}

// Must not be called from a handler, where the thread would have to join itself. A second call
// finds nothing left to do, so the destructor can follow an earlier stop.
void V4l2Stream::stop()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stopEvent, &one, sizeof one);
        m_thread.join();
    }
    if (m_streaming) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        m_io->ioctl(m_fd, VIDIOC_STREAMOFF, &type);
        m_streaming = false;
    }
    release();
}

} // namespace Media::Video::Capture
