#pragma once
// TKD::Nic::GifScan: walks the blocks of GIF bytes without decoding any picture data: the logical
// screen size and the number of frames, so that a caller can bound what the decoder will hold
// before it runs. Pure; any thread.
#include <cstddef>
#include <cstdint>

namespace TKD::Nic {

struct GifScan {
    bool gif = false;      // the header and screen descriptor read
    bool complete = false; // the trailer was reached inside the bytes
    uint32_t width = 0;    // the logical screen
    uint32_t height = 0;
    uint32_t frames = 0; // image descriptors up to the trailer or the end of the bytes

    // Bytes the frames take decoded at 32 bits a pixel, each at screen size.
    uint64_t decodedBytes() const noexcept { return uint64_t(frames) * width * height * 4; }

    static GifScan of(const uint8_t* data, size_t size);
};

} // namespace TKD::Nic
