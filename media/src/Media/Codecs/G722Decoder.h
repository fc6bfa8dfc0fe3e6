#pragma once
// Media::Codecs::G722Decoder: G.722 at 64 kbit/s; 16 kHz PCM out, RTP clock 8000. Bit-exact with
// the ITU-T reference. Lost audio is concealed by fading repetition.

#include "Media/Codecs/AudioDecoder.h"
#include "Media/Codecs/FadeConcealer.h"
#include "Media/Codecs/G722Band.h"
#include "Media/Codecs/G722Qmf.h"

namespace Media::Codecs {

class G722Decoder final : public AudioDecoder {
public:
    int SampleRateHz() const override { return 16000; }
    int RtpTimestampRateHz() const override { return 8000; }
    bool Decode(const uint8_t* payload, size_t size, std::vector<int16_t>& out) override;
    void Conceal(size_t samples, std::vector<int16_t>& out) override;
    size_t SamplesPerPayload(size_t size) const override { return 2 * size; }

private:
    G722Qmf m_qmf;
    G722Band m_low{32}, m_high{8};
    FadeConcealer m_concealer{160};
};

} // namespace Media::Codecs
