/*
 * Sets up one libopus encoder for voice and appends one packet per Encode() call to the caller's
 * vector. Encoder state carries over between calls, so audio must arrive in order.
 */
#include "Media/Codecs/OpusEncoder.h"

#ifdef TK_MEDIA_OPUS
#include <opus.h>

#include <algorithm>

namespace Media::Codecs {

OpusEncoder::OpusEncoder(int bitrateBps, int complexity)
{
    int error = 0;
    m_encoder = opus_encoder_create(48000, 1, OPUS_APPLICATION_VOIP, &error);
    if (m_encoder) {
        opus_encoder_ctl(m_encoder, OPUS_SET_BITRATE(bitrateBps));
        opus_encoder_ctl(m_encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
        opus_encoder_ctl(m_encoder, OPUS_SET_COMPLEXITY(std::clamp(complexity, 0, 10)));
        opus_encoder_ctl(m_encoder, OPUS_SET_INBAND_FEC(1));
        // Starts at zero loss, matching m_lossPercent.
        opus_encoder_ctl(m_encoder, OPUS_SET_PACKET_LOSS_PERC(0));
    }
}

OpusEncoder::~OpusEncoder()
{
    if (m_encoder) opus_encoder_destroy(m_encoder);
}

void OpusEncoder::Encode(const int16_t* pcm, size_t samples, std::vector<uint8_t>& out)
{
    if (!m_encoder) return;
    const size_t start = out.size();
    out.resize(start + 1500);
    // libopus accepts only its own frame lengths, such as 960 samples for 20 ms. On an error the
    // vector returns to its old size.
    const int n = opus_encode(m_encoder, pcm, int(samples), out.data() + start, 1500);
    out.resize(start + size_t(n > 0 ? n : 0));
}

void OpusEncoder::SetExpectedLossPercent(int percent)
{
    // Kept even without an encoder; 130 is stored as 100.
    m_lossPercent = std::clamp(percent, 0, 100);
    if (m_encoder) opus_encoder_ctl(m_encoder, OPUS_SET_PACKET_LOSS_PERC(m_lossPercent));
}

} // namespace Media::Codecs

#endif
