#pragma once
// Media::Video::I420Buffer: one picture in planar YUV 4:2:0, reference-counted so that a frame can be
// held by the encoder, a render sink and a capture queue at once without a copy. Created with the
// count at 1 (RefObj); a buffer is written only by whoever created it, before it is shared.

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
    // This picture scaled to width x height (box filter); itself when the size is the same.
    Ptr Scaled(int width, int height) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int chromaWidth() const { return (m_width + 1) / 2; }
    int chromaHeight() const { return (m_height + 1) / 2; }
    int strideY() const { return m_width; }
    int strideU() const { return chromaWidth(); }
    int strideV() const { return chromaWidth(); }
    const uint8_t* dataY() const { return m_data.get(); }
    const uint8_t* dataU() const { return m_data.get() + size_t(m_width) * m_height; }
    const uint8_t* dataV() const { return dataU() + size_t(chromaWidth()) * chromaHeight(); }
    uint8_t* mutableY() { return m_data.get(); }
    uint8_t* mutableU() { return const_cast<uint8_t*>(dataU()); }
    uint8_t* mutableV() { return const_cast<uint8_t*>(dataV()); }
    // Bytes of the three planes, packed.
    size_t size() const { return size_t(m_width) * m_height + 2 * size_t(chromaWidth()) * chromaHeight(); }

    static constexpr int kMaxSide = 16384;

private:
    I420Buffer(int width, int height);

    int m_width;
    int m_height;
    std::unique_ptr<uint8_t[]> m_data;
};

// Peak signal-to-noise ratio of the luma and chroma planes of two pictures of one size, in dB;
// 99 for identical pictures, 0 when the sizes differ.
double psnr(const I420Buffer& a, const I420Buffer& b);

} // namespace Media::Video
