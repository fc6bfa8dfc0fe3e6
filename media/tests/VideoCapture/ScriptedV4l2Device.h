#pragma once
// ScriptedV4l2Device: a V4L2 capture node behind V4l2Io for tests. It answers the format, the
// frame rate and the input as scripted, hands out its own buffers to mmap, and keeps the V4L2
// queue: fill() puts a picture into the oldest queued buffer and makes the node readable (an
// eventfd counts the filled buffers). It answers its card and capabilities, and lists the native
// formats it is given (formats, sizes, intervals, the field of TRY_FMT). Calls the module makes
// that it does not know fail with ENOTTY. Any thread.
#include "Media/Video/Capture/V4l2Io.h"
#include "Media/Video/Capture/V4l2NativeFormat.h"

#include <linux/videodev2.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScriptedV4l2Device final : public Media::Video::Capture::V4l2Io {
public:
    struct Script {
        std::optional<std::pair<uint32_t, uint32_t>> size; // the size the driver sets; none: as asked
        uint32_t bytesPerLine = 0;                         // 0: the packed format's tight rows
        std::optional<uint32_t> fps = 0;                   // the rate it sets; 0: the asked one; none: refused
        uint32_t inputStatus = 0;                          // V4L2_IN_ST_* of input 0
        uint32_t bufferBytes = 1 << 16;
        std::string card = "Scripted Camera";
        uint32_t deviceCaps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
        std::vector<Media::Video::Capture::V4l2NativeFormat> formats; // in listing order
    };

    explicit ScriptedV4l2Device(Script script) : m_script(std::move(script)) {}
    ~ScriptedV4l2Device() override;

    int open(const std::string& node, int flags) override;
    int close(int fd) override;
    int ioctl(int fd, unsigned long request, void* arg) override;
    void* mmap(size_t length, int fd, int64_t offset) override;
    int munmap(void* start, size_t length) override;

    // Waits (bounded) for a queued buffer while streaming, copies the picture into it and marks it
    // done; false when none came.
    bool fill(const std::vector<uint8_t>& picture);

    int opens() const;
    int openNow() const; // descriptors not yet closed
    int mapped() const;  // buffers mapped and not yet unmapped
    bool streaming() const;
    v4l2_format format() const;           // the last S_FMT as answered
    v4l2_fract timePerFrameAsked() const; // the last S_PARM as asked

private:
    int doIoctl(unsigned long request, void* arg);
    int enumerate(unsigned long request, void* arg) const;

    const Script m_script;
    mutable std::mutex m_mutex;
    std::condition_variable m_queuedChanged;
    int m_fd = -1;
    int m_opens = 0;
    int m_mapped = 0;
    bool m_streaming = false;
    v4l2_format m_format{};
    v4l2_fract m_asked{};
    std::vector<std::vector<uint8_t>> m_buffers;
    std::deque<uint32_t> m_queued;
    std::deque<std::pair<uint32_t, uint32_t>> m_done; // index, bytes used
};
