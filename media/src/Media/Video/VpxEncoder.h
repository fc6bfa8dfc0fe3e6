#pragma once
// Media::Video::VpxEncoder: one VP8 or VP9 layer over libvpx in real-time mode (CBR, no lag, error
// resilient, key frames on request; VP9 as one spatial and one temporal layer). Rates are in bits
// per second. Not thread-safe.

#include "Media/Video/I420Buffer.h"
#include "Media/Video/VideoCodecType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Media::Video {

struct EncodedFrame {
    std::vector<uint8_t> data;
    bool keyFrame = false;
    bool droppable = false; // not used as a reference by later frames
    int width = 0;
    int height = 0;
};

class VpxEncoder {
public:
    struct Settings {
        int width = 0;
        int height = 0;
        int max_framerate = 30;
        int target_bitrate_bps = 0;
        int threads = 1;
        int cpu_used = -6; // libvpx speed: negative values are real-time speeds (VP8; VP9 takes 7)
        VideoCodecType codec = VideoCodecType::kVP8;
    };

    VpxEncoder();
    ~VpxEncoder();
    VpxEncoder(const VpxEncoder&) = delete;
    VpxEncoder& operator=(const VpxEncoder&) = delete;

    // False when libvpx refuses the settings.
    bool Init(const Settings& settings);
    bool SetBitrate(int bitrate_bps);
    // picture must be the size of the settings; pts in 90 kHz units. False on an encoder error.
    bool Encode(const I420Buffer& picture, int64_t pts, bool keyFrame, std::vector<EncodedFrame>& out);
    const Settings& settings() const { return m_settings; }

private:
    struct Context;
    std::unique_ptr<Context> m_context;
    Settings m_settings;
};

} // namespace Media::Video
