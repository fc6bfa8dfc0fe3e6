#pragma once
// Media::Video::Vp8Decoder: VP8 decoding over libvpx into I420 buffers. Not thread-safe.

#include "Media/Video/I420Buffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Media::Video {

class Vp8Decoder {
public:
    Vp8Decoder();
    ~Vp8Decoder();
    Vp8Decoder(const Vp8Decoder&) = delete;
    Vp8Decoder& operator=(const Vp8Decoder&) = delete;

    // The decoded picture, or null on a decoding error (or a frame that shows nothing).
    I420Buffer::Ptr Decode(const uint8_t* data, size_t size);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

} // namespace Media::Video
