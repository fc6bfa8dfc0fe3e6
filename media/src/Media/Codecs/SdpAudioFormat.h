#pragma once
// Media::Codecs::SdpAudioFormat: an audio format as SDP names it (name, RTP clock rate, channels,
// fmtp parameters), with the codec information and the `AudioCodecSpec` that pairs them.

#include <cstddef>
#include <map>
#include <string>

namespace Media::Codecs {

struct SdpAudioFormat {
    std::string name;
    int clockrate_hz = 0;
    size_t num_channels = 0;
    std::map<std::string, std::string> parameters;

    bool operator==(const SdpAudioFormat&) const = default;
};

struct AudioCodecInfo {
    int sample_rate_hz = 0; // of the PCM the codec takes and gives
    size_t num_channels = 0;
    int default_bitrate_bps = 0;
};

struct AudioCodecSpec {
    SdpAudioFormat format;
    AudioCodecInfo info;
};

} // namespace Media::Codecs
