#pragma once
// Media::Codecs::G722Band: the state of one G.722 sub-band's ADPCM (G.722 blocks 3 and 4): the
// log scale factor and its step size, the pole and zero predictor, and the signal estimate that
// the quantiser (encoder) or the reconstruction (decoder) works against. Plain integer arithmetic,
// the same in the encoder and the decoder, so both track each other bit for bit.

#include <cstdint>

namespace Media::Codecs {

class G722Band {
public:
    // The lower band starts with a step of 32, the higher with 8.
    explicit G722Band(int det) : m_det(det) {}

    int estimate() const { return m_s; }
    int step() const { return m_det; }

    // A code taken (the lower band's 6 bits, of which its inverse quantiser uses the upper 4; the
    // higher band's 2): blocks 2 (the quantised difference signal, returned), 3 (the next step)
    // and 4 (the predictor adapted to the difference).
    int takeLow(int ilow);
    int takeHigh(int ihigh);

private:
    // Inlined into takeLow() and takeHigh(): the calls cost a tenth of the band's work.
    [[gnu::always_inline]] inline void scale(int weight, int maxNb, int shift);
    [[gnu::always_inline]] inline void adapt(int dx);

    // Signal estimate and its zero part; the last reconstructed signal, the last two partial
    // signals, the pole coefficients; the last six difference signals (doubled and saturated) and
    // zero coefficients (newest first), both 16 bits, in eight lanes of which the last two are
    // unused (their coefficients stay 0).
    int m_s = 0, m_sz = 0;
    int m_r1 = 0, m_p1 = 0, m_p2 = 0, m_a1 = 0, m_a2 = 0;
    alignas(16) int16_t m_d2[8] = {}, m_b[8] = {};
    int m_nb = 0, m_det;
};

} // namespace Media::Codecs
