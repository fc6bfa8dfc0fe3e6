#pragma once
// QVCodec::TileDecoder: decodes one tile payload (palette, mixed or lossy tile) into w x h pixels of
// red, green, blue, alpha. Payloads are outside input: every field is checked, and a bad payload
// leaves the output undefined but never writes outside it. Keeps scratch buffers; one thread.
#include "QVCodec/LossyLayer.h"

#include <cstdint>
#include <vector>

namespace QVCodec {

class TileDecoder {
public:
    // quality is the parameter record's (1-10, or anything else for lossless only).
    [[nodiscard]] bool decode(const uint8_t* data, size_t size, int32_t w, int32_t h, int32_t colorBits,
                              int32_t quality, uint32_t* out);

private:
    void decodePalette(RMBitStream& in, int32_t w, int32_t h, int32_t c);
    void decodeAlpha(RMBitStream& in, int32_t w, int32_t h, uint32_t* out, bool& anyOpaque);

    std::vector<uint32_t> m_keys;
    std::vector<uint32_t> m_table;
    LossyLayer m_lossy;
};

// A palette colour value (blue in the low byte, c bits a channel) as a decoded pixel (red in
// byte 0, alpha 255); 0 is the transparent pixel 0.
uint32_t keyToPixel(uint32_t key, int32_t c) noexcept;

// ceil(log2 n), 0 for n <= 1.
int32_t ceilLog2(uint32_t n) noexcept;

} // namespace QVCodec
