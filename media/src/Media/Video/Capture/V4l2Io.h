#pragma once
// Media::Video::Capture::V4l2Io: the calls a V4L2 capture makes on its node (open, close, ioctl,
// mmap, munmap), so that a scripted device can stand behind them. machine() goes to libv4l2 (an
// ioctl interrupted by a signal is taken again). The descriptor open gives is polled for POLLIN
// while streaming. Stateless; any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Media::Video::Capture {

class V4l2Io {
public:
    virtual ~V4l2Io() = default;

    // -1 with errno on failure, as the system calls.
    virtual int open(const std::string& node, int flags) = 0;
    virtual int close(int fd) = 0;
    virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
    // A shared read-write mapping of a driver buffer; MAP_FAILED on failure.
    virtual void* mmap(size_t length, int fd, int64_t offset) = 0;
    virtual int munmap(void* start, size_t length) = 0;

    static std::shared_ptr<V4l2Io> machine();
};

} // namespace Media::Video::Capture
