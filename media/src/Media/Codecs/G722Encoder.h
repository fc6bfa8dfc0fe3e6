#pragma once
// Media::Codecs::G722Encoder: G.722 at 64 kbit/s; 16 kHz PCM in (pairs of samples; an odd last
// sample is left out), RTP clock 8000. Bit-exact with the ITU-T reference.

#include "Media/Codecs/AudioEncoder.h"
#include "Media/Codecs/G722Band.h"
#include "Media/Codecs/G722Qmf.h"

namespace Media::Codecs {

class G722Encoder final : public AudioEncoder {
public:
    int SampleRateHz() const override { return 16000; }
    int RtpTimestampRateHz() const override { return 8000; }
    void Encode(const int16_t* pcm, size_t samples, std::vector<uint8_t>& out) override;

private:
    G722Qmf m_qmf;
    G722Band m_low{32}, m_high{8};
};

} // namespace Media::Codecs
