#pragma once
// Media::Video::VideoDecoder: decodes one stream's frames into I420 buffers (VpxDecoder for VP8 and
// VP9, H264Decoder for H.264 access units in Annex B), made by Create for a codec. Not thread-safe.

#include "Media/Video/I420Buffer.h"
#include "Media/Video/VideoCodecType.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Media::Video {

class VideoDecoder {
public:
    // Null for a codec this build does not have.
    [[nodiscard]] static std::unique_ptr<VideoDecoder> Create(VideoCodecType codec);

    virtual ~VideoDecoder() = default;
    // The decoded picture, or null on a decoding error (or a frame that shows nothing).
    I420Buffer::Ptr Decode(const uint8_t* data, size_t size);
    // The same picture lent from the codec library's own frame, without a copy: valid until the
    // next decode or the decoder's end (a holder that keeps it longer copies it first).
    virtual I420Buffer::Ptr DecodeLent(const uint8_t* data, size_t size) = 0;
};

} // namespace Media::Video
