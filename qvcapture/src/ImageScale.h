#pragma once
// QVCapture::ImageScale: area-average scaling of 32-bit BGRA pixels (nearest pixel when enlarging), for the
// 96-DPI output, cursor shapes and previews. Strides are checked against the widths. Reentrant.
#include <cstdint>

namespace QVCapture {

class ImageScale {
public:
    // An opaque source's alpha bytes are not read: every output pixel gets alpha 255.
    static bool scaleBgra(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t sstride, uint8_t* dst, uint32_t dw,
                          uint32_t dh, uint32_t dstride, bool opaque = false);
};

} // namespace QVCapture
