#include "CaptureFrame.h"

#include <cstring>

namespace QVCapture {

bool CaptureFrame::isBlack() const noexcept
{
    if (!isSound()) return true;
    return isBlack(pixels, width, height, stride);
}

bool CaptureFrame::isBlack(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t stride) noexcept
{
    if (!pixels) return true;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * stride;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            if (p & 0xF0F0F0u) return false;
        }
    }
    return true;
}

} // namespace QVCapture
