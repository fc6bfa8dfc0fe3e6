#pragma once
// Media::Video::VpxDecoder: VP8 or VP9 decoding over libvpx into I420 buffers. Not thread-safe.

#include "Media/Video/I420Buffer.h"
#include "Media/Video/VideoCodecType.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Media::Video {

class VpxDecoder {
public:
    explicit VpxDecoder(VideoCodecType codec = VideoCodecType::kVP8);
    ~VpxDecoder();
    VpxDecoder(const VpxDecoder&) = delete;
    VpxDecoder& operator=(const VpxDecoder&) = delete;

    // The decoded picture, or null on a decoding error (or a frame that shows nothing).
    I420Buffer::Ptr Decode(const uint8_t* data, size_t size);
    // The same picture lent from libvpx's own frame, without a copy: valid until the next decode
    // or the decoder's end (a holder that keeps it longer copies it first).
    I420Buffer::Ptr DecodeLent(const uint8_t* data, size_t size);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

} // namespace Media::Video
