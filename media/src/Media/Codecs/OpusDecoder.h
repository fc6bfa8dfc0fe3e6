#pragma once
// Media::Codecs::OpusDecoder: Opus over libopus, decoded to mono 48 kHz. A lost packet is
// recovered from the in-band FEC of the next one when it carries it; libopus conceals the rest.
// Built with TK_MEDIA_OPUS (on by default).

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
    bool DecodeRedundant(const uint8_t* nextPayload, size_t size, size_t samples, std::vector<int16_t>& out) override;
    size_t SamplesPerPayload(size_t size) const override;

    // Whether a packet carries FEC for the one before it: a SILK or hybrid packet whose first
    // frame has the LBRR flag (the second range-coded bit, on its first byte).
    static bool CarriesFec(const uint8_t* payload, size_t size);

private:
    ::OpusDecoder* m_decoder = nullptr;
};

} // namespace Media::Codecs

#endif
