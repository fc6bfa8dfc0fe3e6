#pragma once
// Media::Video::H264Encoder: one H.264 layer over OpenH264 in its real-time camera mode: constrained
// baseline profile (CAVLC, no B frames), one slice per picture, bitrate rate control without
// skipped frames, an IDR only at the start and on request, SPS and PPS (constant ids) before every
// IDR. Each picture comes out as one Annex B access unit. A key frame asked for on a picture the
// encoder skips anyway is made on the next one. Built with TK_MEDIA_H264. Not thread-safe.

#ifdef TK_MEDIA_H264

#include "Media/Video/VideoEncoder.h"

#include <memory>

namespace Media::Video {

class H264Encoder final : public VideoEncoder {
public:
    H264Encoder();
    ~H264Encoder() override;
    H264Encoder(const H264Encoder&) = delete;
    H264Encoder& operator=(const H264Encoder&) = delete;

    bool Init(const Settings& settings) override;
    bool SetBitrate(int bitrate_bps) override;
    bool Encode(const I420Buffer& picture, int64_t pts, bool keyFrame, std::vector<EncodedFrame>& out) override;
    const Settings& settings() const override { return m_settings; }

private:
    struct Context;
    std::unique_ptr<Context> m_context;
    Settings m_settings;
};

} // namespace Media::Video

#endif
