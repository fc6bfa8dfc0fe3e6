#pragma once
// Media::Codecs::OpusEncoder: mono Opus over libopus at 48 kHz (built with TK_MEDIA_OPUS only).

#ifdef TK_MEDIA_OPUS

#include "Media/Codecs/AudioEncoder.h"

struct OpusEncoder;

namespace Media::Codecs {

class OpusEncoder final : public AudioEncoder {
public:
    explicit OpusEncoder(int bitrateBps);
    ~OpusEncoder() override;
    OpusEncoder(const OpusEncoder&) = delete;
    OpusEncoder& operator=(const OpusEncoder&) = delete;

    int SampleRateHz() const override { return 48000; }
    int RtpTimestampRateHz() const override { return 48000; }
    void Encode(const int16_t* pcm, size_t samples, std::vector<uint8_t>& out) override;

private:
    ::OpusEncoder* m_encoder = nullptr;
};

} // namespace Media::Codecs

#endif
