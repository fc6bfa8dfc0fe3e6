#include "ImageScale.h"

#include <algorithm>

namespace QVCapture {

bool ImageScale::scaleBgra(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t sstride, uint8_t* dst, uint32_t dw,
                           uint32_t dh, uint32_t dstride, bool opaque)
{
    if (!sw || !sh || !dw || !dh || sstride / 4 < sw || dstride / 4 < dw) return false;
    for (uint32_t y = 0; y < dh; ++y) {
        const uint32_t y0 = uint32_t(uint64_t(y) * sh / dh), y1 = std::max(y0 + 1, uint32_t(uint64_t(y + 1) * sh / dh));
        uint8_t* out = dst + size_t(y) * dstride;
        for (uint32_t x = 0; x < dw; ++x) {
            const uint32_t x0 = uint32_t(uint64_t(x) * sw / dw),
                           x1 = std::max(x0 + 1, uint32_t(uint64_t(x + 1) * sw / dw));
            uint32_t sum[4] = {0, 0, 0, 0};
            for (uint32_t sy = y0; sy < y1 && sy < sh; ++sy) {
                const uint8_t* row = src + size_t(sy) * sstride;
                for (uint32_t sx = x0; sx < x1 && sx < sw; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
            }
            const uint32_t n = (std::min(y1, sh) - y0) * (std::min(x1, sw) - x0);
            for (int c = 0; c < 4; ++c) out[x * 4 + c] = static_cast<uint8_t>(sum[c] / n);
            if (opaque) out[x * 4 + 3] = 0xFF;
        }
    }
    return true;
}

} // namespace QVCapture
