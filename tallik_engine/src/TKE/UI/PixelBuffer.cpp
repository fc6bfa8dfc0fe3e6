#include "TKE/UI/PixelBuffer.h"

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>

namespace TKE::UI {

bool PixelBuffer::fit(uint32_t w, uint32_t h)
{
    if (w != width || h != height) {
        width = w;
        height = h;
        stride = w * 4;
    }
    const size_t needed = size_t(w) * 4 * h;
    if (capacity < needed) {
        capacity = m_block.reset(needed) ? needed : 0;
        if (!capacity) {
            width = height = stride = 0;
            return false;
        }
    }
    return true;
}

void PixelBuffer::free()
{
    m_block.reset(0);
    width = height = stride = 0;
    capacity = 0;
}

void PixelBuffer::convertI420(const I420Frame& frame)
{
    const uint32_t w = frame.width(), h = frame.height();
    if (w == 0 || h == 0) {
        width = height = stride = 0;
        return;
    }
    if (!fit(w, h)) return;
    libyuv::I420ToARGB(frame.y(), static_cast<int>(frame.strideY()), frame.u(), static_cast<int>(frame.strideUV()),
                       frame.v(), static_cast<int>(frame.strideUV()), data(), static_cast<int>(stride),
                       static_cast<int>(w), static_cast<int>(h));
}

void PixelBuffer::convertARGB(const ARGBImage& image)
{
    if (fit(image.width, image.height) && image.data && image.width && image.height)
        libyuv::ARGBCopy(image.data, static_cast<int>(image.stride), data(), static_cast<int>(stride),
                         static_cast<int>(image.width), static_cast<int>(image.height));
}

void PixelBuffer::convertRGBA(const SharedImage& image)
{
    if (fit(image.width, image.height) && image.data && image.width && image.height)
        libyuv::ABGRToARGB(image.data, static_cast<int>(image.stride), data(), static_cast<int>(stride),
                           static_cast<int>(image.width), static_cast<int>(image.height));
}

} // namespace TKE::UI
