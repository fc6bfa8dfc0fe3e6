#pragma once
// QVCapture::CaptureFrame: the image one grab returns. 32-bit pixels, bytes blue, green, red, alpha, top row
// first; the back end owns it and rewrites it on its next grab, so a receiver reads it only while
// it is handed the frame. The clip rectangle bounds the shared part (all 0 when nothing is shared);
// the timing totals (microseconds) cover grabCount grabs and are reset by the statistics report.
// An opaque frame's alpha bytes mean nothing (the X server's pad byte): every pixel is opaque.
#include <cstdint>

namespace QVCapture {

struct CaptureFrame {
    uint8_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    bool opaque = false;
    uint64_t grabUs = 0, mapUs = 0, clipUs = 0, grabCount = 0;

    // Points the frame at a buffer of width x height pixels, stride width x 4, alpha as written.
    void setImage(uint8_t* data, uint32_t w, uint32_t h) noexcept
    {
        pixels = data;
        opaque = false;
        width = w;
        height = h;
        stride = w * 4;
    }
    // Adds one grab's times from its four stamps (ns): start, windows mapped, pixels copied, clipped.
    void addTimes(uint64_t t0, uint64_t t1, uint64_t t2, uint64_t t3) noexcept
    {
        grabUs += (t2 - t1) / 1000;
        mapUs += (t1 - t0) / 1000;
        clipUs += (t3 - t2) / 1000;
        ++grabCount;
    }

    // No pixel has blue, green or red of 16 or more.
    bool isBlack() const noexcept;
    // The same test on any 32-bit image.
    static bool isBlack(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t stride) noexcept;
    // The pixels can be read as width x height with this stride (stride at least width x 4).
    bool isSound() const noexcept { return pixels && width && height && stride / 4 >= width; }
};

} // namespace QVCapture
