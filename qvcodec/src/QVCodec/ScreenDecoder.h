#pragma once
// QVCodec::ScreenDecoder: the screen decoder's interface (QVCodec::ScreenDecoderImpl). The image holds
// 32-bit pixels red, green, blue, alpha; transparent pixels are all zero. One thread at a time.
#include "QVCodec/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QVCodec {

class ScreenDecoder {
public:
    virtual ~ScreenDecoder() = default;
    virtual void setBackgroundColors(uint32_t first, uint32_t second) = 0;
    virtual bool setParams(const std::vector<uint8_t>& bytes) = 0;
    virtual bool setParams(const uint8_t* data, size_t size, bool ownImage) = 0;
    virtual void setFrameBuffer(uint8_t* pixels, int32_t stride) = 0;
    // The image and one rectangle: the bounding box of its opaque pixels, whose height is returned.
    virtual int32_t getFrame(uint8_t** pixels, int32_t* stride, int32_t* width, int32_t* height,
                          std::vector<Rect>* rects) = 0;
    virtual bool decodeBlock(uint32_t id, const std::vector<uint8_t>& bytes, Rect* rect, Rect* tileRect) = 0;
    virtual bool decodeBlock(uint32_t id, const uint8_t* data, size_t size, Rect* rect, Rect* tileRect) = 0;
    virtual void* nativeHandle() = 0;
    virtual int32_t frameNumber() const = 0;
};

} // namespace QVCodec
