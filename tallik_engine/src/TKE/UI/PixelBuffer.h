#pragma once
// TKE::UI::PixelBuffer: the packed copy of a texture's picture that the platform texture hands to
// the UI engine when it draws, rows of width × 4 bytes in the order B, G, R, A (what the UI paints).
// Its block comes from the per-call frame memory and only grows. Used under the platform
// texture's picture lock.
#include "Media/Video/FrameMemory.h"
#include "TKE/UI/ARGBImage.h"
#include "TKE/UI/I420Frame.h"
#include "TKE/UI/SharedImage.h"

#include <cstddef>
#include <cstdint>

namespace TKE::UI {

class PixelBuffer {
public:
    // The I420 picture converted (BT.601 limited range); an empty one leaves width, height and
    // stride 0. Under the picture's RWI420Buffer lock.
    void convertI420(const I420Frame& frame);
    // A capture preview's BGRA rows, packed. Under the image's mutex.
    void convertARGB(const ARGBImage& image);
    // A shared R, G, B, A image with red and blue exchanged. Under the image's mutex; its stride
    // holds at least its width.
    void convertRGBA(const SharedImage& image);

    // Room for a w × h picture (the block grows, never shrinks); false, and no picture, when no
    // block of that size could be had.
    bool fit(uint32_t w, uint32_t h);
    // Gives the block back; the next picture takes a new one.
    void free();

    uint8_t* data() const noexcept { return m_block.data(); }
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    size_t capacity = 0;

private:
    Media::Video::FrameMemory::Block m_block;
};

} // namespace TKE::UI
