#pragma once
// Frame sources of a texture, tried in this order when the UI engine takes a picture: a shared
// RGBA buffer (the conference viewer's: its producer waits on drawn until the picture was taken),
// a BGRA frame (screen-capture previews), then the texture's own I420 buffer. Producers fill them
// from their threads under the buffer's own lock.
#include "Media/Video/FrameMemory.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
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

// Where an I420 picture of a size sits in one block: strides rounded up to 4 bytes, the luma plane
// over an even number of rows.
struct I420Geometry {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t strideY = 0;
    uint32_t strideUV = 0;
    uint32_t chromaHeight = 0;
    size_t bytesY = 0;
    size_t bytesUV = 0;

    static I420Geometry of(uint32_t w, uint32_t h)
    {
        I420Geometry g;
        g.width = w;
        g.height = h;
        g.strideY = roundUp4(w);
        g.strideUV = roundUp4((w + 1) / 2);
        g.chromaHeight = (h + 1) / 2;
        g.bytesY = size_t(g.strideY) * (size_t(h) + (h & 1));
        g.bytesUV = size_t(g.chromaHeight) * g.strideUV;
        return g;
    }
    size_t total() const { return bytesY + 2 * bytesUV; }
    static uint32_t roundUp4(uint32_t v) { return (v + 3) & ~3u; }
};

class I420Buffer {
public:
    // Producer: copies one frame in (chroma planes of (width + 1) / 2 × (height + 1) / 2). The block
    // only grows, so a steady stream allocates nothing. Null planes leave their rows as they were.
    void write(uint32_t width, uint32_t height, const uint8_t* y, uint32_t strideY, const uint8_t* u, uint32_t strideU,
               const uint8_t* v, uint32_t strideV)
    {
        Held held(*this);
        if (width != m_geometry.width || height != m_geometry.height) {
            m_geometry = I420Geometry::of(width, height);
            if (m_block.size() < m_geometry.total() && !m_block.reset(m_geometry.total())) {
                m_geometry = {};
                return;
            }
        }
        const uint32_t cw = (width + 1) / 2;
        copyPlane(planeY(), m_geometry.strideY, y, strideY, width, height);
        copyPlane(planeU(), m_geometry.strideUV, u, strideU, cw, m_geometry.chromaHeight);
        copyPlane(planeV(), m_geometry.strideUV, v, strideV, cw, m_geometry.chromaHeight);
    }

    // Producer: no picture any more (size and strides 0); with freeMemory the block goes too.
    // False when it was already empty.
    bool reset(bool freeMemory)
    {
        Held held(*this);
        const bool had = m_geometry.width != 0 && m_geometry.height != 0;
        m_geometry = {};
        if (freeMemory) m_block.reset(0);
        return had;
    }

    // One holder at a time: the producer or the drawing side; the other waits (a line each when
    // it has to wait and when the holder lets it in).
    void lockRead() { acquire(); }
    void unlock() { release(); }

    // While locked.
    uint32_t width() const noexcept { return m_geometry.width; }
    uint32_t height() const noexcept { return m_geometry.height; }
    const uint8_t* y() const noexcept { return m_block.data(); }
    const uint8_t* u() const noexcept { return m_block.data() + m_geometry.bytesY; }
    const uint8_t* v() const noexcept { return m_block.data() + m_geometry.bytesY + m_geometry.bytesUV; }
    uint32_t strideY() const noexcept { return m_geometry.strideY; }
    uint32_t strideUV() const noexcept { return m_geometry.strideUV; }
    uint32_t chromaHeight() const noexcept { return m_geometry.chromaHeight; }
    size_t capacity() const noexcept { return m_block.size(); }

private:
    struct Held {
        explicit Held(I420Buffer& b) : buffer(b) { buffer.acquire(); }
        ~Held() { buffer.release(); }
        I420Buffer& buffer;
    };
    void acquire();
    void release();

    uint8_t* planeY() { return m_block.data(); }
    uint8_t* planeU() { return m_block.data() + m_geometry.bytesY; }
    uint8_t* planeV() { return m_block.data() + m_geometry.bytesY + m_geometry.bytesUV; }

    static void copyPlane(uint8_t* to, uint32_t toStride, const uint8_t* from, uint32_t stride, uint32_t w, uint32_t h)
    {
        for (uint32_t row = 0; row < h && from; ++row)
            std::memcpy(to + size_t(row) * toStride, from + size_t(row) * stride, w);
    }

    std::mutex m_lock;
    std::atomic<bool> m_waiting{false};
    Media::Video::FrameMemory::Block m_block;
    I420Geometry m_geometry;
};

} // namespace TKE::UI
