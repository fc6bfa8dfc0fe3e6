#pragma once
// QVCodec::ScreenEncoder: the screen encoder's interface (QVCodec::ScreenEncoderImpl). Pixels are 32-bit
// blue, green, red, alpha with a stride in bytes, of the encoder's current size. One thread at a
// time.
#include "QVCodec/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QVCodec {

class ScreenEncoder {
public:
    // Walks the tiles that differ from the encoder's image (nextChangedBlock).
    struct Cursor {
        const uint8_t* pixels = nullptr;
        int32_t stride = 0;
        int32_t position = -1;
        int32_t end = 0;
    };

    virtual ~ScreenEncoder() = default;
    virtual void setOnDemand() = 0;
    // False (and nothing changes) for a size of more than 65535 tiles.
    virtual bool setSize(int32_t width, int32_t height) = 0;
    virtual bool setBlockSize(int32_t size) = 0;
    virtual void setColorBits(int32_t bits) = 0;
    virtual void setQuality(bool lossy, int32_t quality) = 0;
    virtual void getParams(std::vector<uint8_t>& bytes) const = 0;
    virtual int32_t countChangedBlocks(const uint8_t* pixels, int32_t stride, Rect* rect) = 0;
    virtual void encodeFrame(const uint8_t* pixels, int32_t stride, const Rect& rect) = 0;
    // The pixels given from now on are opaque whatever their alpha bytes hold (false at first).
    virtual void setOpaqueInput(bool opaque) = 0;
    virtual void invalidateOneBlock() = 0;
    virtual bool nextBlock(uint32_t* id, std::vector<uint8_t>& bytes) = 0;
    virtual void invalidateAll() = 0;
    virtual uint64_t frameCounter() const = 0;
    virtual int32_t blockCount() const = 0;
    virtual bool nextChangedBlock(Cursor& cursor) = 0;
    virtual int32_t encodeBlock(int32_t index, std::vector<uint8_t>& bytes) = 0;
};

} // namespace QVCodec
