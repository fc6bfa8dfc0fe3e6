/*
 * Plays the driver's side of a capture node inside the process, so a module can open, set up, map,
 * stream and close without hardware. A real eventfd stands for the node, which lets the module
 * poll it like a device. A buffer index enters m_queued with QBUF, moves to m_done when fill()
 * writes a picture, and leaves with DQBUF. One mutex guards the changing state, because a test
 * fills buffers and asks questions while the module may work on another thread.
 */
#include "ScriptedV4l2Device.h"

#include "Media/Video/Capture/V4l2DeviceInfo.h"
#include "Media/Video/VideoType.h"

#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

ScriptedV4l2Device::~ScriptedV4l2Device()
{
    if (m_fd >= 0) ::close(m_fd);
}

int ScriptedV4l2Device::open(const std::string&, int)
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0) {
        errno = EBUSY;
        return -1;
    }
    // In semaphore mode a read takes exactly one from the count, so the descriptor stays readable
    // while filled buffers remain. A plain eventfd would lose the whole count at the first DQBUF.
    m_fd = ::eventfd(0, EFD_SEMAPHORE | EFD_NONBLOCK | EFD_CLOEXEC);
    ++m_opens;
    return m_fd;
}

int ScriptedV4l2Device::close(int fd)
{
    std::lock_guard lock(m_mutex);
    if (fd != m_fd) {
        errno = EBADF;
        return -1;
    }
    ::close(m_fd);
    m_fd = -1;
    m_streaming = false;
    // These vectors are the memory that mmap handed out, so the caller must be done with its
    // pointers by now. m_mapped is not reset, so a buffer that was never unmapped still shows
    // after the close.
    m_buffers.clear();
    m_queued.clear();
    m_done.clear();
    return 0;
}

int ScriptedV4l2Device::ioctl(int fd, unsigned long request, void* arg)
{
    std::lock_guard lock(m_mutex);
    // While the node is closed m_fd is -1, so the comparison alone would accept a call with -1.
    if (fd != m_fd || m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    return doIoctl(request, arg);
}

// Runs with m_mutex held by ioctl and must not lock it again. A case that breaks out of the switch
// ends in EINVAL, which is how an index out of range is answered.
int ScriptedV4l2Device::doIoctl(unsigned long request, void* arg)
{
    using Media::Video::Capture::V4l2DeviceInfo;
    switch (request) {
    case VIDIOC_S_FMT: {
        auto& f = *static_cast<v4l2_format*>(arg);
        if (m_script.size) {
            f.fmt.pix.width = m_script.size->first;
            f.fmt.pix.height = m_script.size->second;
        }
        const auto type = V4l2DeviceInfo::typeOfFourcc(f.fmt.pix.pixelformat);
        // Computed after the scripted size is in place, so the row length follows the driver's
        // width: with 640 asked and 8 scripted, a YUY2 row is 16 bytes, not 1280.
        const uint64_t tight = Media::Video::PackedRowBytes(type, int(f.fmt.pix.width));
        f.fmt.pix.bytesperline = m_script.bytesPerLine ? m_script.bytesPerLine : uint32_t(tight);
        m_format = f;
        return 0;
    }
    case VIDIOC_S_PARM: {
        auto& p = *static_cast<v4l2_streamparm*>(arg);
        // Kept before the refusal below, so a test can see the asked rate even when the driver
        // takes none.
        m_asked = p.parm.capture.timeperframe;
        if (!m_script.fps) {
            errno = ENOTTY;
            return -1;
        }
        // A scripted 15 answers 1/15 whatever was asked; 0 leaves the caller's fraction as it
        // came.
        if (*m_script.fps != 0) p.parm.capture.timeperframe = {1, *m_script.fps};
        return 0;
    }
    case VIDIOC_REQBUFS: {
        auto& r = *static_cast<v4l2_requestbuffers*>(arg);
        m_buffers.assign(r.count, std::vector<uint8_t>(m_script.bufferBytes));
        return 0;
    }
    case VIDIOC_QUERYBUF: {
        auto& b = *static_cast<v4l2_buffer*>(arg);
        if (b.index >= m_buffers.size()) break;
        b.length = uint32_t(m_buffers[b.index].size());
        // mmap divides this offset by bufferBytes to find the buffer again: with 65536 bytes each,
        // buffer 2 has offset 131072.
        b.m.offset = b.index * m_script.bufferBytes;
        return 0;
    }
    case VIDIOC_QBUF: {
        auto& b = *static_cast<v4l2_buffer*>(arg);
        if (b.index >= m_buffers.size()) break;
        m_queued.push_back(b.index);
        m_queuedChanged.notify_all();
        return 0;
    }
    case VIDIOC_DQBUF: {
        uint64_t one = 0;
        // The empty test comes first, so the eventfd is not counted down without an entry to hand
        // out.
        if (m_done.empty() || ::read(m_fd, &one, sizeof one) != sizeof one) {
            errno = EAGAIN;
            return -1;
        }
        auto& b = *static_cast<v4l2_buffer*>(arg);
        b.index = m_done.front().first;
        b.bytesused = m_done.front().second;
        m_done.pop_front();
        return 0;
    }
    case VIDIOC_STREAMON:
        m_streaming = true;
        m_queuedChanged.notify_all();
        return 0;
    case VIDIOC_STREAMOFF: m_streaming = false; return 0;
    case VIDIOC_G_INPUT: *static_cast<int*>(arg) = 0; return 0;
    case VIDIOC_ENUMINPUT: {
        auto& in = *static_cast<v4l2_input*>(arg);
        if (in.index != 0) break;
        in.type = V4L2_INPUT_TYPE_CAMERA;
        in.status = m_script.inputStatus;
        return 0;
    }
    case VIDIOC_QUERYCAP: {
        auto& c = *static_cast<v4l2_capability*>(arg);
        // Copies at most 31 characters and leaves the last byte alone, so a longer name relies on
        // the caller having zeroed the struct.
        std::strncpy(reinterpret_cast<char*>(c.card), m_script.card.c_str(), sizeof c.card - 1);
        c.capabilities = m_script.deviceCaps | V4L2_CAP_DEVICE_CAPS;
        c.device_caps = m_script.deviceCaps;
        return 0;
    }
    case VIDIOC_ENUM_FMT:
    case VIDIOC_ENUM_FRAMESIZES:
    case VIDIOC_ENUM_FRAMEINTERVALS:
    case VIDIOC_TRY_FMT: return enumerate(request, arg);
    default: errno = ENOTTY; return -1;
    }
    errno = EINVAL;
    return -1;
}

int ScriptedV4l2Device::enumerate(unsigned long request, void* arg) const
{
    // The n-th distinct value that key gives among the formats that match.
    auto nth = [&](uint32_t index, auto match, auto key) -> const Media::Video::Capture::V4l2NativeFormat* {
        // Indices count distinct values, though the script may repeat them. For YUYV at 30, YUYV
        // at 15 and MJPEG, index 0 is YUYV, the second entry is skipped as seen, and index 1 is
        // MJPEG. Running out gives null, which becomes EINVAL, the normal end of a V4L2 listing.
        std::vector<decltype(key(m_script.formats[0]))> seen;
        for (const auto& f : m_script.formats) {
            if (!match(f) || std::find(seen.begin(), seen.end(), key(f)) != seen.end()) continue;
            if (seen.size() == index) return &f;
            seen.push_back(key(f));
        }
        return nullptr;
    };
    switch (request) {
    case VIDIOC_ENUM_FMT: {
        auto& d = *static_cast<v4l2_fmtdesc*>(arg);
        const auto* f = nth(d.index, [](const auto&) { return true; }, [](const auto& n) { return n.fourcc; });
        if (!f) break;
        d.pixelformat = f->fourcc;
        return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
        auto& z = *static_cast<v4l2_frmsizeenum*>(arg);
        const auto* f = nth(
            z.index, [&](const auto& n) { return n.fourcc == z.pixel_format; },
            [](const auto& n) { return std::make_pair(n.width, n.height); });
        if (!f) break;
        z.type = V4L2_FRMSIZE_TYPE_DISCRETE;
        z.discrete = {f->width, f->height};
        return 0;
    }
    case VIDIOC_ENUM_FRAMEINTERVALS: {
        auto& i = *static_cast<v4l2_frmivalenum*>(arg);
        const auto* f = nth(
            i.index,
            [&](const auto& n) {
                // A format without a listed interval still shows up among the sizes but adds
                // nothing here.
                return n.intervalListed && n.fourcc == i.pixel_format && n.width == i.width && n.height == i.height;
            },
            [](const auto& n) { return std::make_pair(n.intervalNumerator, n.intervalDenominator); });
        if (!f) break;
        i.type = V4L2_FRMIVAL_TYPE_DISCRETE;
        i.discrete = {f->intervalNumerator, f->intervalDenominator};
        return 0;
    }
    case VIDIOC_TRY_FMT: {
        auto& t = *static_cast<v4l2_format*>(arg);
        // Only an exact match of format and size is accepted; nothing is rounded to a near size,
        // and the first match decides the field.
        for (const auto& f : m_script.formats)
            if (f.fourcc == t.fmt.pix.pixelformat && f.width == t.fmt.pix.width && f.height == t.fmt.pix.height) {
                t.fmt.pix.field = f.field;
                return 0;
            }
        break;
    }
    default: break;
    }
    errno = EINVAL;
    return -1;
}

void* ScriptedV4l2Device::mmap(size_t length, int fd, int64_t offset)
{
    std::lock_guard lock(m_mutex);
    const uint64_t index = uint64_t(offset) / m_script.bufferBytes;
    // The length must be the one QUERYBUF gave; part of a buffer cannot be mapped.
    if (fd != m_fd || index >= m_buffers.size() || length != m_buffers[index].size()) return MAP_FAILED;
    ++m_mapped;
    return m_buffers[index].data();
}

int ScriptedV4l2Device::munmap(void*, size_t)
{
    std::lock_guard lock(m_mutex);
    // Only the balance is kept: the memory belongs to m_buffers, so there is nothing to release
    // here.
    --m_mapped;
    return 0;
}

bool ScriptedV4l2Device::fill(const std::vector<uint8_t>& picture)
{
    std::unique_lock lock(m_mutex);
    // Waiting lets go of the mutex, so the module can queue buffers and start streaming meanwhile.
    if (!m_queuedChanged.wait_for(lock, std::chrono::seconds(20), [&] { return m_streaming && !m_queued.empty(); }))
        return false;
    const uint32_t index = m_queued.front();
    std::vector<uint8_t>& buffer = m_buffers[index];
    // Checked before the pop, so a picture that is too large leaves the buffer queued.
    if (picture.size() > buffer.size()) return false;
    m_queued.pop_front();
    std::memcpy(buffer.data(), picture.data(), picture.size());
    // The entry and the eventfd count change under one lock, so a DQBUF cannot run between the
    // two.
    m_done.emplace_back(index, uint32_t(picture.size()));
    const uint64_t one = 1;
    return ::write(m_fd, &one, sizeof one) == sizeof one;
}

int ScriptedV4l2Device::opens() const
{
    std::lock_guard lock(m_mutex);
    return m_opens;
}

int ScriptedV4l2Device::openNow() const
{
    std::lock_guard lock(m_mutex);
    return m_fd >= 0 ? 1 : 0;
}

int ScriptedV4l2Device::mapped() const
{
    std::lock_guard lock(m_mutex);
    return m_mapped;
}

bool ScriptedV4l2Device::streaming() const
{
    std::lock_guard lock(m_mutex);
    return m_streaming;
}

v4l2_format ScriptedV4l2Device::format() const
{
    std::lock_guard lock(m_mutex);
    return m_format;
}

v4l2_fract ScriptedV4l2Device::timePerFrameAsked() const
{
    std::lock_guard lock(m_mutex);
    return m_asked;
}
