#pragma once
// Media::Video::VpxDecoder: VP8 or VP9 decoding over libvpx into I420 buffers. Not thread-safe.

#include "Media/Video/VideoDecoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Media::Video {

class VpxDecoder final : public VideoDecoder {
public:
    explicit VpxDecoder(VideoCodecType codec = VideoCodecType::kVP8);
    ~VpxDecoder() override;
    VpxDecoder(const VpxDecoder&) = delete;
    VpxDecoder& operator=(const VpxDecoder&) = delete;

    // Lent out of libvpx's frame.
    I420Buffer::Ptr DecodeLent(const uint8_t* data, size_t size) override;

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

} // namespace Media::Video
