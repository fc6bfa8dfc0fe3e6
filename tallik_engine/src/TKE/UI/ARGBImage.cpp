#include "TKE/UI/ARGBImage.h"

#include <libyuv/scale_argb.h>

namespace TKE::UI {

bool ARGBImage::scaleFrom(const uint8_t* pixels, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, bool opaque)
{
    const uint32_t w = srcWidth / 4, h = srcHeight / 4;
    if (!pixels || w == 0 || h == 0 || srcStride / 4 < srcWidth) return false;
    std::lock_guard<std::mutex> guard(mutex);
    const size_t bytes = size_t(w) * h * 4;
    if (m_pixels.size() < bytes) m_pixels.resize(bytes);
    uint8_t* out = m_pixels.data();
    if (libyuv::ARGBScale(pixels, static_cast<int>(srcStride), static_cast<int>(srcWidth), static_cast<int>(srcHeight),
                          out, static_cast<int>(w * 4), static_cast<int>(w), static_cast<int>(h),
                          libyuv::kFilterBilinear) != 0)
        return false;
    if (opaque)
        for (size_t a = 3; a < bytes; a += 4) out[a] = 0xFF;
    data = out;
    width = w;
    height = h;
    stride = w * 4;
    return true;
}

} // namespace TKE::UI
