#pragma once
// Media::Codecs::OpusEncoder: mono Opus over libopus at 48 kHz for speech, at complexity 8. In-band
// FEC is on; the encoder spends bits on it once the receiver reports losses
// (SetExpectedLossPercent). Built with TK_MEDIA_OPUS (on by default).

#ifdef TK_MEDIA_OPUS

#include "Media/Codecs/AudioEncoder.h"
#include "Media/Codecs/OpusComplexity.h"

struct OpusEncoder;

namespace Media::Codecs {

class OpusEncoder final : public AudioEncoder {
public:
    static constexpr int kComplexity = kOpusComplexity;

    explicit OpusEncoder(int bitrateBps, int complexity = kComplexity);
    ~OpusEncoder() override;
    OpusEncoder(const OpusEncoder&) = delete;
    OpusEncoder& operator=(const OpusEncoder&) = delete;

    int SampleRateHz() const override { return 48000; }
    int RtpTimestampRateHz() const override { return 48000; }
    void Encode(const int16_t* pcm, size_t samples, std::vector<uint8_t>& out) override;
    void SetExpectedLossPercent(int percent) override;
    int ExpectedLossPercent() const { return m_lossPercent; }

private:
    ::OpusEncoder* m_encoder = nullptr;
    int m_lossPercent = 0;
};

} // namespace Media::Codecs

#endif
