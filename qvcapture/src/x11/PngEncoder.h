#pragma once
// QVCapture::PngEncoder: 32-bit pixels (bytes blue, green, red, alpha; straight alpha) to an RGBA PNG in
// memory, through libpng. Strides are checked against width x 4. Reentrant.
#include <cstdint>
#include <vector>

namespace QVCapture {

class PngEncoder {
public:
    // The largest width and height taken.
    static constexpr uint32_t kMaxSide = 16384;
    static bool encodeBgra(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t stride,
                           std::vector<uint8_t>& out);
    // The one-pixel transparent image of a hidden cursor (grey 204, alpha 0).
    static const std::vector<uint8_t>& transparentPixel();
};

} // namespace QVCapture
