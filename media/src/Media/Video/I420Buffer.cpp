#include "Media/Video/I420Buffer.h"

#include <libyuv/compare.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

namespace Media::Video {

I420Buffer::I420Buffer(int width, int height) : m_width(width), m_height(height)
{
    m_data.reset(new uint8_t[size()]);
}

I420Buffer::Ptr I420Buffer::Create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    return Ptr::adopt(new I420Buffer(width, height));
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
