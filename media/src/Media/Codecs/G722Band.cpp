#include "Media/Codecs/G722Band.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Media::Codecs {

namespace {

// The inverse quantisers of the lower band's upper 4 bits and of the higher band's 2, and the log
// scale factor's weights of their codes; step sizes of one octave of the scale factor.
constexpr int kIlb[32] = {2048, 2093, 2139, 2186, 2233, 2282, 2332, 2383, 2435, 2489, 2543,
                          2599, 2656, 2714, 2774, 2834, 2896, 2960, 3025, 3091, 3158, 3228,
                          3298, 3371, 3444, 3520, 3597, 3676, 3756, 3838, 3922, 4008};

constexpr int kQm4[16] = {0,     -20456, -12896, -8968, -6288, -4240, -2584, -1200,
                          20456, 12896,  8968,   6288,  4240,  2584,  1200,  0};
constexpr int kWl[8] = {-60, -30, 58, 172, 334, 538, 1198, 3042};
constexpr int kRl42[16] = {0, 7, 6, 5, 4, 3, 2, 1, 7, 6, 5, 4, 3, 2, 1, 0};
constexpr int kQm2[4] = {-7408, -1616, 7408, 1616};
constexpr int kWh[3] = {0, -214, 798};
constexpr int kRh2[4] = {2, 1, 2, 1};

int saturate(int v)
{
    return std::clamp(v, -32768, 32767);
}

bool sameSign(int x, int y)
{
    return (x >> 15) == (y >> 15);
}

} // namespace

inline void G722Band::scale(int weight, int maxNb, int shift)
{
    m_nb = std::clamp(((m_nb * 127) >> 7) + weight, 0, maxNb);
    const int wd1 = (m_nb >> 6) & 31;
    const int wd2 = shift - (m_nb >> 11);
    const int wd3 = wd2 < 0 ? kIlb[wd1] << -wd2 : kIlb[wd1] >> wd2;
    m_det = wd3 << 2;
}

inline void G722Band::adapt(int dx)
{
    // RECONS, PARREC
    const int r0 = saturate(m_s + dx);
    const int p0 = saturate(m_sz + dx);

    // UPPOL2, UPPOL1: the pole coefficients from the old ones and the partial signals' signs.
    const bool same1 = sameSign(p0, m_p1), same2 = sameSign(p0, m_p2);
    const int a1x4 = saturate(m_a1 << 2);
    const int wd2 = std::min(same1 ? -a1x4 : a1x4, 32767);
    const int a2 = std::clamp((wd2 >> 7) + (same2 ? 128 : -128) + ((m_a2 * 32512) >> 15), -12288, 12288);
    const int limit = saturate(15360 - a2);
    const int a1 = std::clamp(saturate((same1 ? 192 : -192) + ((m_a1 * 32640) >> 15)), -limit, limit);

    // UPZERO on the old difference signals, DELAYA, FILTEZ on the new ones. The signals are kept
    // doubled and saturated, as FILTEZ takes them; their signs are the difference signals'. A
    // coefficient leaks by 1/256 of itself before its step of 128, so it stays within 16 bits and
    // needs no saturation.
    const int step = dx == 0 ? 0 : 128;
#if defined(__SSE2__)
    // Eight 16-bit lanes, the last two zero coefficients. (b * 32640) >> 15 and (b * d) >> 15 are
    // rebuilt from the products' high and low halves.
    const __m128i dxv = _mm_set1_epi16(int16_t(dx)), stepv = _mm_set1_epi16(int16_t(step));
    const __m128i leakv = _mm_set1_epi16(32640);
    __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(m_b));
    __m128i d2 = _mm_load_si128(reinterpret_cast<const __m128i*>(m_d2));
    const __m128i differ = _mm_srai_epi16(_mm_xor_si128(d2, dxv), 15);
    const __m128i inc = _mm_sub_epi16(_mm_xor_si128(stepv, differ), differ);
    const __m128i leaked = _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epi16(b, leakv), 1),
                                        _mm_srli_epi16(_mm_mullo_epi16(b, leakv), 15));
    b = _mm_and_si128(_mm_add_epi16(leaked, inc), _mm_set_epi16(0, 0, -1, -1, -1, -1, -1, -1));
    d2 = _mm_insert_epi16(_mm_slli_si128(d2, 2), saturate(dx + dx), 0);
    _mm_store_si128(reinterpret_cast<__m128i*>(m_b), b);
    _mm_store_si128(reinterpret_cast<__m128i*>(m_d2), d2);
    const __m128i terms = _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epi16(b, d2), 1),
                                       _mm_srli_epi16(_mm_mullo_epi16(b, d2), 15));
    __m128i sum = _mm_madd_epi16(terms, _mm_set1_epi16(1));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    m_sz = saturate(_mm_cvtsi128_si32(sum));
#else
    for (int i = 0; i < 6; ++i)
        m_b[i] = int16_t((sameSign(m_d2[i], dx) ? step : -step) + ((m_b[i] * 32640) >> 15));
    for (int i = 5; i > 0; --i) m_d2[i] = m_d2[i - 1];
    m_d2[0] = int16_t(saturate(dx + dx));
    int sz = 0;
    for (int i = 0; i < 6; ++i) sz += (m_b[i] * m_d2[i]) >> 15;
    m_sz = saturate(sz);
#endif

    // FILTEP with the new coefficients over the new reconstructed signals, PREDIC.
    const int sp = saturate(((a1 * saturate(r0 + r0)) >> 15) + ((a2 * saturate(m_r1 + m_r1)) >> 15));
    m_r1 = r0;
    m_p2 = m_p1;
    m_p1 = p0;
    m_a1 = a1;
    m_a2 = a2;
    m_s = saturate(sp + m_sz);
}

int G722Band::takeLow(int ilow)
{
    const int ril = ilow >> 2;
    const int dx = (m_det * kQm4[ril]) >> 15;
    scale(kWl[kRl42[ril]], 18432, 8);
    adapt(dx);
    return dx;
}

int G722Band::takeHigh(int ihigh)
{
    const int dx = (m_det * kQm2[ihigh]) >> 15;
    scale(kWh[kRh2[ihigh]], 22528, 10);
    adapt(dx);
    return dx;
}

} // namespace Media::Codecs
