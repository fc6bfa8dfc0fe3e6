#pragma once
// Media::Video::H264Decoder: H.264 decoding over OpenH264, one Annex B access unit per call, without
// error concealment: an access unit that cannot be decoded whole (a lost reference, a broken slice)
// gives no picture, so nothing half-decoded is shown. Built with TK_MEDIA_H264. Not thread-safe.

#ifdef TK_MEDIA_H264

#include "Media/Video/VideoDecoder.h"

class ISVCDecoder;

namespace Media::Video {

class H264Decoder final : public VideoDecoder {
public:
    H264Decoder();
    ~H264Decoder() override;
    H264Decoder(const H264Decoder&) = delete;
    H264Decoder& operator=(const H264Decoder&) = delete;

    // Lent out of OpenH264's picture buffer.
    I420Buffer::Ptr DecodeLent(const uint8_t* data, size_t size) override;

private:
    ISVCDecoder* m_decoder = nullptr;
};

} // namespace Media::Video

#endif
