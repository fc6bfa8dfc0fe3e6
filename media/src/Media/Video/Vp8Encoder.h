#pragma once
// Media::Video::Vp8Encoder: one VP8 layer over libvpx in real-time mode (CBR, no lag, error
// resilient, key frames on request). Rates are in bits per second. Not thread-safe.

#include "Media/Video/I420Buffer.h"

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

class Vp8Encoder {
public:
    struct Settings {
        int width = 0;
        int height = 0;
        int max_framerate = 30;
        int target_bitrate_bps = 0;
        int threads = 1;
        int cpu_used = -6; // libvpx speed: negative values are real-time speeds
    };

    Vp8Encoder();
    ~Vp8Encoder();
    Vp8Encoder(const Vp8Encoder&) = delete;
    Vp8Encoder& operator=(const Vp8Encoder&) = delete;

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
