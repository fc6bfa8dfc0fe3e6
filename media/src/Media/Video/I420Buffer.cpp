/*
 * Builds pictures that either own one memory block or point at foreign planes, and copies, scales
 * and compares them through libyuv. Lend and Create check the sizes before the private
 * constructors run, so those take them as given. m_data tells the two kinds apart: it is null for
 * a lent picture, whose planes are therefore not given back on destruction.
 */
#include "Media/Video/I420Buffer.h"

#include "Media/Video/FrameMemory.h"

#include <libyuv/compare.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

namespace Media::Video {

I420Buffer::I420Buffer(int width, int height) : m_width(width), m_height(height)
{
    m_data = FrameMemory::take(size());
    // For 5 x 3 the chroma planes are 3 x 2: the block is 15 + 6 + 6 = 27 bytes, with U at 15 and
    // V at 21. Rows are packed, so the strides equal the plane widths.
    m_planes[0] = m_data;
    m_planes[1] = m_planes[0] + size_t(m_width) * m_height;
    m_planes[2] = m_planes[1] + size_t(chromaWidth()) * chromaHeight();
    m_strides[0] = m_width;
    m_strides[1] = m_strides[2] = chromaWidth();
}

I420Buffer::I420Buffer(int width, int height, const uint8_t* const planes[3], const int strides[3])
    : m_width(width), m_height(height)
{
    for (int i = 0; i < 3; ++i) {
        m_planes[i] = planes[i];
        m_strides[i] = strides[i];
    }
}

I420Buffer::~I420Buffer()
{
    // size() is computed anew here, so width and height must not change after construction, or it
    // would differ from the size taken.
    FrameMemory::give(m_data, size());
}

I420Buffer::Ptr I420Buffer::Lend(int width, int height, const uint8_t* y, int strideY, const uint8_t* u, int strideU,
                                 const uint8_t* v, int strideV)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !y || !u || !v) return nullptr;
    const int chroma = (width + 1) / 2;
    if (strideY < width || strideU < chroma || strideV < chroma) return nullptr;
    const uint8_t* const planes[3] = {y, u, v};
    const int strides[3] = {strideY, strideU, strideV};
    return Ptr::adopt(new I420Buffer(width, height, planes, strides));
}

I420Buffer::Ptr I420Buffer::Create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    Ptr out = Ptr::adopt(new I420Buffer(width, height));
    // Without memory the picture has no planes to write to; it is released with out and the caller
    // gets null.
    return out->m_data ? out : nullptr;
}

I420Buffer::Ptr I420Buffer::Copy(int width, int height, const uint8_t* y, int strideY, const uint8_t* u, int strideU,
                                 const uint8_t* v, int strideV)
{
    Ptr out = Create(width, height);
    if (!out || !y || !u || !v) return nullptr;
    libyuv::I420Copy(y, strideY, u, strideU, v, strideV, out->mutableY(), out->strideY(), out->mutableU(),
                     out->strideU(), out->mutableV(), out->strideV(), width, height);
    return out;
}

I420Buffer::Ptr I420Buffer::Scaled(int width, int height) const
{
    // The same size gives this very picture and not a copy, so a lent one stays lent and bound to
    // its planes' lifetime.
    if (width == m_width && height == m_height) return Ptr(const_cast<I420Buffer*>(this));
    Ptr out = Create(width, height);
    if (!out) return nullptr;
    libyuv::I420Scale(dataY(), strideY(), dataU(), strideU(), dataV(), strideV(), m_width, m_height, out->mutableY(),
                      out->strideY(), out->mutableU(), out->strideU(), out->mutableV(), out->strideV(), width, height,
                      libyuv::kFilterBox);
    return out;
}

double psnr(const I420Buffer& a, const I420Buffer& b)
{
    if (a.width() != b.width() || a.height() != b.height()) return 0.0;
    const double value =
        libyuv::I420Psnr(a.dataY(), a.strideY(), a.dataU(), a.strideU(), a.dataV(), a.strideV(), b.dataY(), b.strideY(),
                         b.dataU(), b.strideU(), b.dataV(), b.strideV(), a.width(), a.height());
    return value > 99.0 ? 99.0 : value;
}

} // namespace Media::Video
