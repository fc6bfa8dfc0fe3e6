#pragma once
// Media::Video::VpxEncoder: one VP8 or VP9 layer over libvpx in real-time mode (CBR, no lag, error
// resilient, key frames on request; VP9 as one spatial and one temporal layer). Rates are in bits
// per second. Not thread-safe.

#include "Media/Video/VideoEncoder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Media::Video {

class VpxEncoder final : public VideoEncoder {
public:
    VpxEncoder();
    ~VpxEncoder() override;
    VpxEncoder(const VpxEncoder&) = delete;
    VpxEncoder& operator=(const VpxEncoder&) = delete;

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
