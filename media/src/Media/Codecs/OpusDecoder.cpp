/*
 * Wraps one libopus decoder whose state runs on from packet to packet, so decoding, concealment
 * and recovery calls must follow playout order. Each method appends to the caller's vector: it
 * grows the vector first, lets libopus write into the new tail, then trims or fills that by the
 * result.
 */
#include "Media/Codecs/OpusDecoder.h"

#ifdef TK_MEDIA_OPUS
#include <opus.h>

#include <algorithm>

namespace Media::Codecs {

namespace {
constexpr int kMaxFrame = 5760; // 120 ms at 48 kHz
}

OpusDecoder::OpusDecoder()
{
    int error = 0;
    // The error code goes unread: failure leaves a null handle, which the methods using it check.
    m_decoder = opus_decoder_create(48000, 1, &error);
}

OpusDecoder::~OpusDecoder()
{
    if (m_decoder) opus_decoder_destroy(m_decoder);
}

bool OpusDecoder::Decode(const uint8_t* payload, size_t size, std::vector<int16_t>& out)
{
    // libopus would take a zero length as a lost packet and conceal, so an empty payload is
    // refused here.
    if (!m_decoder || size == 0) return false;
    const size_t start = out.size();
    out.resize(start + kMaxFrame);
    const int n = opus_decode(m_decoder, payload, int(size), out.data() + start, kMaxFrame, 0);
    out.resize(start + size_t(n > 0 ? n : 0));
    return n > 0;
}

void OpusDecoder::Conceal(size_t samples, std::vector<int16_t>& out)
{
    const size_t start = out.size();
    out.resize(start + samples, 0);
    // Null data asks libopus to conceal. It rejects lengths that aren't multiples of 2.5 ms (120
    // samples), and the gap then becomes silence.
    if (m_decoder && opus_decode(m_decoder, nullptr, 0, out.data() + start, int(samples), 0) < 0)
        std::fill(out.begin() + long(start), out.end(), int16_t(0));
}

bool OpusDecoder::CarriesFec(const uint8_t* payload, size_t size)
{
    if (size < 2) return false;
    // For example, a first byte of 0x48 gives configuration 9 and frame code 0, a single frame.
    const int config = payload[0] >> 3;
    const int frames = payload[0] & 3;
    // Configurations 0-15 are SILK-only and hybrid; only one-frame packets are read here.
    return config < 16 && frames == 0 && (payload[1] & 0x40);
}

bool OpusDecoder::DecodeRedundant(const uint8_t* nextPayload, size_t size, size_t samples, std::vector<int16_t>& out)
{
    if (!m_decoder || samples == 0 || samples > size_t(kMaxFrame) || !CarriesFec(nextPayload, size)) return false;
    const size_t start = out.size();
    out.resize(start + samples, 0);
    // The final 1 selects the redundant copy of the previous frame, so this comes before Decode()
    // of the same packet.
    const int n = opus_decode(m_decoder, nextPayload, int(size), out.data() + start, int(samples), 1);
    if (n <= 0) {
        out.resize(start);
        return false;
    }
    out.resize(start + size_t(n));
    return true;
}

size_t OpusDecoder::SamplesPerPayload(size_t) const
{
    return 960; // the 20 ms this layer sends; the decoder reports the real length when it decodes
}

} // namespace Media::Codecs

#endif
