#pragma once
// TKE::UI::I420Frame: one I420 picture in a single block (Y, then U, then V), strides rounded up to
// 4 bytes and the luma plane over an even number of rows. The block only grows, so a steady
// stream allocates nothing; it comes from the per-call frame memory. Not locked itself: its
// RWI420Buffer admits one user at a time.
#include "Media/Video/FrameMemory.h"
#include "ViE/Frame.h"

#include <cstddef>
#include <cstdint>

namespace TKE::UI {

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

class I420Frame {
public:
    // Copies a render frame in (chroma planes of (width + 1) / 2 × (height + 1) / 2); false, the
    // picture unchanged, for an empty frame or planes shorter than its width.
    bool copyFrom(const qv::ViE::Frame& frame);
    // No picture any more (size and strides 0); with freeMemory the block goes too. False when it
    // was already empty.
    bool reset(bool freeMemory);
    // Frees the block (the picture with it).
    void release();

    uint32_t width() const noexcept { return m_geometry.width; }
    uint32_t height() const noexcept { return m_geometry.height; }
    const uint8_t* y() const noexcept { return m_block.data(); }
    const uint8_t* u() const noexcept { return m_block.data() ? m_block.data() + m_geometry.bytesY : nullptr; }
    const uint8_t* v() const noexcept
    {
        return m_block.data() ? m_block.data() + m_geometry.bytesY + m_geometry.bytesUV : nullptr;
    }
    uint32_t strideY() const noexcept { return m_geometry.strideY; }
    uint32_t strideUV() const noexcept { return m_geometry.strideUV; }
    uint32_t chromaHeight() const noexcept { return m_geometry.chromaHeight; }
    size_t capacity() const noexcept { return m_block.size(); }

private:
    Media::Video::FrameMemory::Block m_block;
    I420Geometry m_geometry;
};

} // namespace TKE::UI
