#pragma once
// Media::Codecs::AudioEncoder: turns mono PCM at its sample rate into one payload. One stream owns
// each encoder; not thread-safe.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::Codecs {

class AudioEncoder {
public:
    virtual ~AudioEncoder() = default;
    virtual int SampleRateHz() const = 0;
    virtual int RtpTimestampRateHz() const = 0;
    // Appends the encoding of the samples (a whole number of 10 ms frames) to out.
    virtual void Encode(const int16_t* pcm, size_t samples, std::vector<uint8_t>& out) = 0;
    // The share of packets the receiver reports lost (0..100), for codecs that send redundancy.
    virtual void SetExpectedLossPercent(int percent) { (void)percent; }
};

} // namespace Media::Codecs
