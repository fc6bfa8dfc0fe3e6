#pragma once
// Media::Codecs::AudioDecoder: turns payloads into mono PCM at its sample rate and conceals lost
// ones. One receive stream owns each decoder; not thread-safe.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::Codecs {

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    virtual int SampleRateHz() const = 0;
    virtual int RtpTimestampRateHz() const = 0;
    // Appends the decoded samples to out; false for a payload this codec cannot hold.
    virtual bool Decode(const uint8_t* payload, size_t size, std::vector<int16_t>& out) = 0;
    // Appends samples that stand in for lost audio, fading out as the loss goes on.
    virtual void Conceal(size_t samples, std::vector<int16_t>& out) = 0;
    // Appends the lost audio recovered from the redundancy in the packet after it (samples long);
    // false when that packet carries none and the loss must be concealed.
    virtual bool DecodeRedundant(const uint8_t* nextPayload, size_t size, size_t samples, std::vector<int16_t>& out)
    {
        (void)nextPayload, (void)size, (void)samples, (void)out;
        return false;
    }
    // Samples one payload of this size decodes to, for the jitter buffer's timing.
    virtual size_t SamplesPerPayload(size_t size) const = 0;
};

} // namespace Media::Codecs
