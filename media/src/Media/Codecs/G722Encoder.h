#pragma once
// Media::Codecs::G722Encoder: G.722 at 64 kbit/s over spandsp; 16 kHz PCM in, RTP clock 8000.

#include "Media/Codecs/AudioEncoder.h"

struct g722_encode_state_s;

namespace Media::Codecs {

class G722Encoder final : public AudioEncoder {
public:
    G722Encoder();
    ~G722Encoder() override;
    G722Encoder(const G722Encoder&) = delete;
    G722Encoder& operator=(const G722Encoder&) = delete;

    int SampleRateHz() const override { return 16000; }
    int RtpTimestampRateHz() const override { return 8000; }
    void Encode(const int16_t* pcm, size_t samples, std::vector<uint8_t>& out) override;

private:
    g722_encode_state_s* m_state;
};

} // namespace Media::Codecs
