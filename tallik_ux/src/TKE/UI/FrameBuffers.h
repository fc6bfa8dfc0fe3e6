#pragma once
// Frame sources of a texture, tried in this order when the UI engine takes a picture: a shared
// RGBA buffer (the conference viewer's: its producer waits on drawn until the picture was taken),
// a BGRA frame (screen-capture previews), then the texture's own I420 buffer. Producers fill them
// from their threads under the buffer's own lock.
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace TKE::UI {

struct SharedRgbaBuffer {
    std::mutex mutex;
    std::condition_variable drawnCondition;
    const uint8_t* data = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    bool drawn = false;
};

struct BgraFrameBuffer {
    std::mutex mutex;
    const uint8_t* data = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
};

class I420Buffer {
public:
    // Producer: copies one frame in (chroma planes of (width + 1) / 2 × (height + 1) / 2).
    void write(uint32_t width, uint32_t height, const uint8_t* y, uint32_t strideY, const uint8_t* u, uint32_t strideU,
               const uint8_t* v, uint32_t strideV)
    {
        std::unique_lock lock(m_lock);
        const uint32_t cw = (width + 1) / 2;
        const uint32_t ch = (height + 1) / 2;
        copyPlane(m_y, y, strideY, width, height);
        copyPlane(m_u, u, strideU, cw, ch);
        copyPlane(m_v, v, strideV, cw, ch);
        m_width = width;
        m_height = height;
    }

    void lockRead() { m_lock.lock_shared(); }
    void unlock() { m_lock.unlock_shared(); }

    // While read-locked.
    uint32_t width() const noexcept { return m_width; }
    uint32_t height() const noexcept { return m_height; }
    const uint8_t* y() const noexcept { return m_y.data(); }
    const uint8_t* u() const noexcept { return m_u.data(); }
    const uint8_t* v() const noexcept { return m_v.data(); }
    uint32_t strideY() const noexcept { return m_width; }
    uint32_t strideUV() const noexcept { return (m_width + 1) / 2; }

private:
    static void copyPlane(std::vector<uint8_t>& to, const uint8_t* from, uint32_t stride, uint32_t w, uint32_t h)
    {
        to.resize(size_t(w) * h);
        for (uint32_t row = 0; row < h && from; ++row)
            std::memcpy(to.data() + size_t(row) * w, from + size_t(row) * stride, w);
    }

    std::shared_mutex m_lock;
    std::vector<uint8_t> m_y, m_u, m_v;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};

} // namespace TKE::UI
