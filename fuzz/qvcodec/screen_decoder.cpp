// The screen decoder fed a parameter record and a run of blocks: the first 8 input bytes give
// width and height (1-256; with bit 1 of byte 7 set 1-16384, past what the decoder takes), tile size (1-80), quality (0-11, 11 meaning lossless) and colour depth
// (5-8); then each block is a 4-byte id (little-endian), a 2-byte length and its payload. Every
// few blocks a closing call and getFrame run. A canary around the image catches writes outside it.
#include "FuzzLog.h"
#include "qv/Params.h"
#include "qv/ScreenDecoderImpl.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 8) return 0;
    const int32_t span = data[7] & 2 ? 16384 : 256;
    const int32_t w = 1 + ((data[0] | (data[1] << 8)) % span), h = 1 + ((data[2] | (data[3] << 8)) % span);
    const int32_t s = 1 + data[4] % 80, q = data[5] % 12, c = 5 + data[6] % 4;
    const bool ownImage = data[7] & 1;
    const std::vector<uint8_t> record = qv::Params{w, h, s, q == 11 ? -1 : q, c}.write();
    qv::ScreenDecoderImpl dec;
    if (!dec.setParams(record.data(), record.size(), ownImage)) return 0;
    // A caller's buffer with a guard row before and after (made once the size is taken).
    const size_t stride = 4 * static_cast<size_t>(w);
    std::vector<uint8_t> buffer(ownImage ? 0 : stride * (h + 2), 0xA5);
    if (!ownImage) dec.setFrameBuffer(buffer.data() + stride, static_cast<int32_t>(stride));
    size_t at = 8;
    int32_t count = 0;
    while (size - at >= 6) {
        uint32_t id;
        std::memcpy(&id, data + at, 4);
        const size_t length = std::min<size_t>(data[at + 4] | (data[at + 5] << 8), size - at - 6);
        at += 6;
        qv::Rect rect, tile;
        dec.decodeBlock(id, data + at, length, &rect, &tile);
        at += length;
        if (++count % 4 == 0) {
            dec.decodeBlock(0, nullptr, 0, &rect, &tile);
            std::vector<qv::Rect> rects;
            uint8_t* pixels;
            int32_t st, fw, fh;
            dec.getFrame(&pixels, &st, &fw, &fh, &rects);
            if (rects.size() != 1) std::abort();
        }
    }
    if (!ownImage) {
        for (size_t i = 0; i < stride; ++i) {
            if (buffer[i] != 0xA5 || buffer[buffer.size() - 1 - i] != 0xA5) std::abort();
        }
    }
    return 0;
}
