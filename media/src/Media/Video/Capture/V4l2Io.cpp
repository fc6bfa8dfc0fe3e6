/*
 * Sends the V4l2Io calls to libv4l2, which can convert a driver's own pixel formats and so may
 * offer more formats than the driver itself.
 */
#include "Media/Video/Capture/V4l2Io.h"

#include "Media/Video/Capture/V4l2Ioctl.h"

#include <libv4l2.h>
#include <sys/mman.h>

namespace Media::Video::Capture {

namespace {

class LibV4l2 final : public V4l2Io {
public:
    int open(const std::string& node, int flags) override { return v4l2_open(node.c_str(), flags); }
    int close(int fd) override { return v4l2_close(fd); }
    int ioctl(int fd, unsigned long request, void* arg) override { return v4l2Ioctl(fd, request, arg); }
    void* mmap(size_t length, int fd, int64_t offset) override
    {
        return v4l2_mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, offset);
    }
    int munmap(void* start, size_t length) override { return v4l2_munmap(start, length); }
};

} // namespace

std::shared_ptr<V4l2Io> V4l2Io::machine()
{
    // Made on the first call and shared from then on; initialisation of a static local is
    // thread-safe.
    static const std::shared_ptr<V4l2Io> io = std::make_shared<LibV4l2>();
    return io;
}

} // namespace Media::Video::Capture
