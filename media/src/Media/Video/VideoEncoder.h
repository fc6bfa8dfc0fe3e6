#pragma once
// Media::Video::VideoEncoder: one simulcast layer's encoder (VpxEncoder for VP8 and VP9,
// H264Encoder for H.264), made by Create for a codec. Rates are in bits per second, timestamps on
// the 90 kHz clock. Not thread-safe.

#include "Media/Video/I420Buffer.h"
#include "Media/Video/VideoCodecType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Media::Video {

struct EncodedFrame {
    std::vector<uint8_t> data; // H.264: one access unit in Annex B
    bool keyFrame = false;
    bool droppable = false; // not used as a reference by later frames
    int width = 0;
    int height = 0;
};

class VideoEncoder {
public:
    struct Settings {
        int width = 0;
        int height = 0;
        int max_framerate = 30;
        int target_bitrate_bps = 0;
        int threads = 1;
        int cpu_used = -6; // libvpx speed: negative values are real-time speeds (VP8; VP9 takes 7)
        VideoCodecType codec = VideoCodecType::kVP8;
        int max_qp = -1; // quantizer ceiling; -1: 56
    };

    // Null for a codec this build does not have.
    [[nodiscard]] static std::unique_ptr<VideoEncoder> Create(VideoCodecType codec);

    virtual ~VideoEncoder() = default;
    // False when the codec library refuses the settings.
    virtual bool Init(const Settings& settings) = 0;
    virtual bool SetBitrate(int bitrate_bps) = 0;
    // picture must be the size of the settings. False on an encoder error; a frame the encoder
    // skips adds nothing to out.
    virtual bool Encode(const I420Buffer& picture, int64_t pts, bool keyFrame, std::vector<EncodedFrame>& out) = 0;
    virtual const Settings& settings() const = 0;
};

} // namespace Media::Video
