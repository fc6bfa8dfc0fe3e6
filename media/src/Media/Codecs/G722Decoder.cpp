/*
 * Splits each payload byte into a 6-bit lower-band and a 2-bit higher-band code, rebuilds both
 * band signals, and joins them through the mirror filter into two samples. Band and filter state
 * carries over between payloads, so these must be decoded in order. The concealer sees each
 * decoded stretch and later fills gaps.
 */
#include "Media/Codecs/G722Decoder.h"

#include <algorithm>

namespace Media::Codecs {

namespace {

// The lower band's 6-bit inverse quantiser (the reconstruction; the predictor adapts on 4 bits).
constexpr int kQm6[64] = {-136,   -136,   -136,   -136,   -24808, -21904, -19008, -16704, -14984, -13512, -12280,
                          -11192, -10232, -9360,  -8576,  -7856,  -7192,  -6576,  -6000,  -5456,  -4944,  -4464,
                          -4008,  -3576,  -3168,  -2776,  -2400,  -2032,  -1688,  -1360,  -1040,  -728,   24808,
                          21904,  19008,  16704,  14984,  13512,  12280,  11192,  10232,  9360,   8576,   7856,
                          7192,   6576,   6000,   5456,   4944,   4464,   4008,   3576,   3168,   2776,   2400,
                          2032,   1688,   1360,   1040,   728,    432,    136,    -432,   -136};

int16_t saturate16(int32_t v)
{
    return int16_t(std::clamp(v, int32_t(-32768), int32_t(32767)));
}

} // namespace

bool G722Decoder::Decode(const uint8_t* payload, size_t size, std::vector<int16_t>& out)
{
    if (size == 0) return false;
    const size_t start = out.size();
    out.resize(start + 2 * size);
    int16_t* pcm = out.data() + start;
    for (size_t j = 0; j < size; ++j) {
        const int code = payload[j];
        const int ilow = code & 0x3F, ihigh = (code >> 6) & 0x03;

        // Lower band: reconstructed from all 6 bits; the predictor adapts on the upper 4.
        const int rlow = std::clamp(m_low.estimate() + ((m_low.step() * kQm6[ilow]) >> 15), -16384, 16383);
        // Moves the estimate and step on to the next code, so rlow has to be computed first.
        m_low.takeLow(ilow);

        // Higher band.
        const int estimate = m_high.estimate();
        // takeHigh() replaces the estimate and the operands of + have no fixed order, hence the
        // copy taken beforehand.
        const int rhigh = std::clamp(m_high.takeHigh(ihigh) + estimate, -16384, 16383);

        // The clamps keep both arguments within 16 bits: at most 16383 + 16384 = 32767. The sum's
        // series is returned first but gives the later sample.
        const auto [xout2, xout1] = m_qmf.push(int16_t(rlow + rhigh), int16_t(rlow - rhigh));
        *pcm++ = saturate16(xout1 >> 11);
        *pcm++ = saturate16(xout2 >> 11);
    }
    m_concealer.Good(out, start);
    return true;
}

void G722Decoder::Conceal(size_t samples, std::vector<int16_t>& out)
{
    m_concealer.Conceal(samples, out);
}

} // namespace Media::Codecs
