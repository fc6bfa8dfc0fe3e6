#include "Media/Codecs/G722Encoder.h"

#include <algorithm>

namespace Media::Codecs {

namespace {

// Lower band: quantiser thresholds and the 6-bit codes of each interval by sign; higher band: the
// 2-bit codes by sign.
constexpr int kQ6[32] = {0,   35,  72,  110, 150, 190, 233, 276, 323,  370,  422,  473,  530,  587,  650,  714,
                         786, 858, 940, 1023, 1121, 1219, 1339, 1458, 1612, 1765, 1980, 2195, 2557, 2919, 0, 0};
constexpr int kIln[32] = {0,  63, 62, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19,
                          18, 17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  0};
constexpr int kIlp[32] = {0,  61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47,
                          46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 0};
constexpr int kIhn[3] = {0, 1, 0};
constexpr int kIhp[3] = {0, 3, 2};

int saturate(int v)
{
    return std::clamp(v, -32768, 32767);
}

// The first interval i in 1..29 whose threshold lies above wd, else 30: the thresholds grow with
// i, so halving the range finds what a scan from 1 finds.
int lowInterval(int wd, int det)
{
    int lo = 1, hi = 30;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (wd < ((kQ6[mid] * det) >> 12))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

} // namespace

void G722Encoder::Encode(const int16_t* pcm, size_t samples, std::vector<uint8_t>& out)
{
    const size_t start = out.size();
    out.resize(start + samples / 2);
    uint8_t* code = out.data() + start;
    for (size_t j = 0; j + 1 < samples; j += 2) {
        const auto [sumOdd, sumEven] = m_qmf.push(pcm[j], pcm[j + 1]);
        const int xlow = (sumEven + sumOdd) >> 14;
        const int xhigh = (sumEven - sumOdd) >> 14;

        // Lower band: 6 bits.
        const int el = saturate(xlow - m_low.estimate());
        const int wdl = el >= 0 ? el : -(el + 1);
        const int interval = lowInterval(wdl, m_low.step());
        const int ilow = el < 0 ? kIln[interval] : kIlp[interval];
        m_low.takeLow(ilow);

        // Higher band: 2 bits.
        const int eh = saturate(xhigh - m_high.estimate());
        const int wdh = eh >= 0 ? eh : -(eh + 1);
        const int mih = wdh >= ((564 * m_high.step()) >> 12) ? 2 : 1;
        const int ihigh = eh < 0 ? kIhn[mih] : kIhp[mih];
        m_high.takeHigh(ihigh);

        *code++ = uint8_t((ihigh << 6) | ilow);
    }
}

} // namespace Media::Codecs
