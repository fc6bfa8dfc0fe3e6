#pragma once
// Media::Codecs::G722Decoder: G.722 at 64 kbit/s over spandsp; 16 kHz PCM out, RTP clock 8000.
// Lost audio is concealed by fading repetition.

#include "Media/Codecs/AudioDecoder.h"
#include "Media/Codecs/FadeConcealer.h"

struct g722_decode_state_s;

namespace Media::Codecs {

class G722Decoder final : public AudioDecoder {
public:
    G722Decoder();
    ~G722Decoder() override;
    G722Decoder(const G722Decoder&) = delete;
    G722Decoder& operator=(const G722Decoder&) = delete;

    int SampleRateHz() const override { return 16000; }
    int RtpTimestampRateHz() const override { return 8000; }
    bool Decode(const uint8_t* payload, size_t size, std::vector<int16_t>& out) override;
    void Conceal(size_t samples, std::vector<int16_t>& out) override;
    size_t SamplesPerPayload(size_t size) const override { return 2 * size; }

private:
    g722_decode_state_s* m_state;
    FadeConcealer m_concealer{160};
};

} // namespace Media::Codecs
