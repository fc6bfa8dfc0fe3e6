#pragma once
// TKE::UI::ARGBImage: a captured monitor's preview, 32-bit BGRA at a quarter of the monitor's width
// and height, in a block of its own that only grows. Written by the capture thread and read by the
// raster thread under mutex.
#include <cstdint>
#include <mutex>
#include <vector>

namespace TKE::UI {

class ARGBImage {
public:
    // Under mutex: the picture scaled to width / 4 × height / 4 with bilinear filtering; with
    // opaque the alpha bytes are set (an opaque capture's alpha is padding). False, the picture
    // unchanged, for a source too small or rows shorter than the width.
    bool scaleFrom(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t stride, bool opaque = false);

    std::mutex mutex;
    // Under mutex.
    const uint8_t* data = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    size_t capacity() const noexcept { return m_pixels.size(); }

private:
    std::vector<uint8_t> m_pixels;
};

} // namespace TKE::UI
