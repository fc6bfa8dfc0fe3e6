#pragma once
// Media::Video::I420Buffer: one picture in planar YUV 4:2:0, reference-counted so that a frame can be
// held by the encoder, a render sink and a capture queue at once without a copy. Created with the
// count at 1 (RefObj); a buffer is written only by whoever created it, before it is shared. A lent
// buffer (Lend) shows planes owned elsewhere, with their strides, for as long as their owner says.
// An own picture's planes are one block of FrameMemory.

#include "RefObj.h"

#include <cstdint>
#include <memory>

namespace Media::Video {

class I420Buffer final : public RefObj {
public:
    using Ptr = RefObj::Ptr<I420Buffer>;

    // Null when a side is not positive or the picture would exceed 16384 pixels a side.
    static Ptr Create(int width, int height);
    // A copy of planes with the given strides; null on bad sizes.
    static Ptr Copy(int width, int height, const uint8_t* y, int strideY, const uint8_t* u, int strideU,
                    const uint8_t* v, int strideV);
    // A view of planes owned elsewhere (no copy); null on bad sizes. It is valid only as long as
    // the planes are: whoever keeps a picture beyond that copies it (Copy).
    static Ptr Lend(int width, int height, const uint8_t* y, int strideY, const uint8_t* u, int strideU,
                    const uint8_t* v, int strideV);
    // This picture scaled to width x height (box filter); itself when the size is the same.
    Ptr Scaled(int width, int height) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int chromaWidth() const { return (m_width + 1) / 2; }
    int chromaHeight() const { return (m_height + 1) / 2; }
    int strideY() const { return m_strides[0]; }
    int strideU() const { return m_strides[1]; }
    int strideV() const { return m_strides[2]; }
    const uint8_t* dataY() const { return m_planes[0]; }
    const uint8_t* dataU() const { return m_planes[1]; }
    const uint8_t* dataV() const { return m_planes[2]; }
    // The planes of an own picture (null for a lent one).
    uint8_t* mutableY() { return m_data ? const_cast<uint8_t*>(m_planes[0]) : nullptr; }
    uint8_t* mutableU() { return m_data ? const_cast<uint8_t*>(m_planes[1]) : nullptr; }
    uint8_t* mutableV() { return m_data ? const_cast<uint8_t*>(m_planes[2]) : nullptr; }
    bool lent() const { return !m_data; }
    // Bytes of the three planes, packed (an own picture's are, in one block from dataY).
    size_t size() const { return size_t(m_width) * m_height + 2 * size_t(chromaWidth()) * chromaHeight(); }

    static constexpr int kMaxSide = 16384;

    ~I420Buffer() override;

private:
    I420Buffer(int width, int height);
    I420Buffer(int width, int height, const uint8_t* const planes[3], const int strides[3]);

    int m_width;
    int m_height;
    uint8_t* m_data = nullptr;
    const uint8_t* m_planes[3];
    int m_strides[3];
};

// Peak signal-to-noise ratio of the luma and chroma planes of two pictures of one size, in dB;
// 99 for identical pictures, 0 when the sizes differ.
double psnr(const I420Buffer& a, const I420Buffer& b);

} // namespace Media::Video
