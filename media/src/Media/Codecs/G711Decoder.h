#pragma once
// Media::Codecs::G711Decoder: G.711 mu-law or A-law over spandsp; 8 kHz. Lost audio is concealed by
// spandsp's pitch-repeating PLC.

#include "Media/Codecs/AudioDecoder.h"
#include "Media/Codecs/G711Encoder.h"

struct g711_state_s;

namespace Media::Codecs {

class G711Decoder final : public AudioDecoder {
public:
    explicit G711Decoder(G711Law law);
    ~G711Decoder() override;
    G711Decoder(const G711Decoder&) = delete;
    G711Decoder& operator=(const G711Decoder&) = delete;

    int SampleRateHz() const override { return 8000; }
    int RtpTimestampRateHz() const override { return 8000; }
    bool Decode(const uint8_t* payload, size_t size, std::vector<int16_t>& out) override;
    void Conceal(size_t samples, std::vector<int16_t>& out) override;
    size_t SamplesPerPayload(size_t size) const override { return size; }

private:
    g711_state_s* m_state;
    void* m_plc; // plc_state_t, an unnamed struct in spandsp
};

} // namespace Media::Codecs
