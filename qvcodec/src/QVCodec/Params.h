#pragma once
// QVCodec::Params: the screen stream's parameter record (image size, tile size, quality, colour
// depth) and the block id. Written by the encoder, read from outside input by the decoder.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QVCodec {

struct Params {
    static constexpr uint16_t kLossless = 0xFFFF;

    int32_t width = 0;
    int32_t height = 0;
    int32_t blockSize = 0;
    int32_t quality = 2; // 1-10, or kLossless
    int32_t colorBits = 8;

    // The six entries: 0 (0x0100), 1 W, 2 H, 3 S, 4 quality, 5 colour depth.
    std::vector<uint8_t> write() const;
    // Takes the first value of types 1-5 from each entry; false when W, H or S is below 1, and
    // then nothing is changed.
    [[nodiscard]] bool read(const uint8_t* data, size_t size);
};

// Block id: tile index in the low half, frame number modulo 65536 in the high half.
inline constexpr uint32_t blockId(uint32_t tile, uint64_t frame) noexcept
{
    return static_cast<uint32_t>(frame) * 65536u + (tile & 0xFFFF);
}

// True when frame b is newer than frame a in 16-bit serial arithmetic.
inline constexpr bool frameNewer(uint32_t b, uint32_t a) noexcept
{
    return static_cast<int16_t>(static_cast<uint16_t>(b - a)) > 0;
}

} // namespace QVCodec
