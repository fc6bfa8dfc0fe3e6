#pragma once
// Media::Codecs::OpusDecoder: Opus over libopus, decoded to mono 48 kHz; libopus conceals losses
// (built with TK_MEDIA_OPUS only).

#ifdef TK_MEDIA_OPUS

#include "Media/Codecs/AudioDecoder.h"

struct OpusDecoder;

namespace Media::Codecs {

class OpusDecoder final : public AudioDecoder {
public:
    OpusDecoder();
    ~OpusDecoder() override;
    OpusDecoder(const OpusDecoder&) = delete;
    OpusDecoder& operator=(const OpusDecoder&) = delete;

    int SampleRateHz() const override { return 48000; }
    int RtpTimestampRateHz() const override { return 48000; }
    bool Decode(const uint8_t* payload, size_t size, std::vector<int16_t>& out) override;
    void Conceal(size_t samples, std::vector<int16_t>& out) override;
    size_t SamplesPerPayload(size_t size) const override;

private:
    ::OpusDecoder* m_decoder = nullptr;
};

} // namespace Media::Codecs

#endif
