#pragma once
// Media::Codecs::G722Qmf: the 24-tap quadrature mirror filter of G.722, split into its two
// 12-tap polyphase halves over two sample series (the encoder's even and odd input samples; the
// decoder's sum and difference of the two bands). Each series is kept twice over in a ring, so
// the last 12 samples always lie in one run for the products.

#include <cstdint>
#include <utility>

namespace Media::Codecs {

class G722Qmf {
public:
    // Takes one sample of each series; returns the first series over the coefficients and the
    // second over them reversed, oldest sample first.
    std::pair<int32_t, int32_t> push(int16_t first, int16_t second)
    {
        m_first[m_at] = m_first[m_at + 12] = first;
        m_second[m_at] = m_second[m_at + 12] = second;
        m_at = m_at == 11 ? 0 : m_at + 1;
        const int16_t* f = m_first + m_at;
        const int16_t* s = m_second + m_at;
        int32_t a = 0, b = 0;
        for (int i = 0; i < 12; ++i) {
            a += int32_t(f[i]) * kCoefficients[i];
            b += int32_t(s[i]) * kCoefficients[11 - i];
        }
        return {a, b};
    }

private:
    static constexpr int16_t kCoefficients[12] = {3, -11, 12, 32, -210, 951, 3876, -805, 362, -156, 53, -11};
    int16_t m_first[24] = {}, m_second[24] = {};
    int m_at = 0;
};

} // namespace Media::Codecs
