#pragma once
// Media::Streams::AudioFrame: 10 ms of PCM at one sample rate, as capture hands it to the send
// streams (which mix it down to mono) and as receive streams hand it to the mixer (always mono).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::Streams {

struct AudioFrame {
    int sample_rate_hz = 48000;
    size_t num_channels = 1;
    std::vector<int16_t> data;  // sample_rate_hz / 100 samples per channel, interleaved

    size_t samples_per_channel() const { return num_channels ? data.size() / num_channels : 0; }
};

}  // namespace Media::Streams
