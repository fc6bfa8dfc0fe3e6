#pragma once
// Media::Codecs::G722Qmf: the 24-tap quadrature mirror filter of G.722, split into its two
// 12-tap polyphase halves over two sample series (the encoder's even and odd input samples; the
// decoder's sum and difference of the two bands). Each series is kept twice over in a ring, so
// the last 12 samples always lie in one run for the products.
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        return {dot(m_first + m_at, kCoefficients), dot(m_second + m_at, kReversed)};
    }

private:
    // Twelve products summed in 32 bits: exact (16-bit samples, coefficient magnitudes summing to
    // 6482).
    static int32_t dot(const int16_t* x, const int16_t* c)
    {
#if defined(__SSE2__)
        const __m128i head = _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(c)));
        const __m128i tail = _mm_madd_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x + 8)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c + 8)));
        __m128i sum = _mm_add_epi32(head, tail);
        sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
        sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_cvtsi128_si32(sum);
#else
        int32_t s = 0;
        for (int i = 0; i < 12; ++i) s += int32_t(x[i]) * c[i];
        return s;
#endif
    }

    static constexpr int16_t kCoefficients[12] = {3, -11, 12, 32, -210, 951, 3876, -805, 362, -156, 53, -11};
    static constexpr int16_t kReversed[12] = {-11, 53, -156, 362, -805, 3876, 951, -210, 32, 12, -11, 3};
    int16_t m_first[24] = {}, m_second[24] = {};
    int m_at = 0;
};

} // namespace Media::Codecs
