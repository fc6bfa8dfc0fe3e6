#pragma once
// Media::Video::Capture::v4l2Ioctl: a libv4l2 ioctl taken again when a signal interrupted it.

#include <libv4l2.h>

#include <cerrno>

namespace Media::Video::Capture {

inline int v4l2Ioctl(int fd, unsigned long request, void* arg)
{
    int r;
    do {
        r = v4l2_ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

} // namespace Media::Video::Capture
