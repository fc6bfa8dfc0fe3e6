#pragma once
// Media::Streams::AudioFrame: 10 ms of mono PCM at one sample rate, as capture hands it to the send
// streams and as receive streams hand it to the mixer.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::Streams {

struct AudioFrame {
    int sample_rate_hz = 48000;
    size_t num_channels = 1;
    std::vector<int16_t> data;  // sample_rate_hz / 100 samples

    size_t samples_per_channel() const { return data.size(); }
};

}  // namespace Media::Streams
