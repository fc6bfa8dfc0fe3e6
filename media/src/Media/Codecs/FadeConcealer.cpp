#include "Media/Codecs/FadeConcealer.h"

#include <algorithm>

namespace Media::Codecs {

FadeConcealer::FadeConcealer(size_t frameSamples) : m_frameSamples(frameSamples), m_last(frameSamples, 0) {}

void FadeConcealer::Good(std::vector<int16_t>& out, size_t from)
{
    const size_t n = out.size() - from;
    if (m_concealed > 0) {
        // Cross-fade over the first frame from where the concealment would have gone on, at the
        // level it had reached, so the return neither clicks nor dips.
        const size_t ramp = std::min(n, m_frameSamples);
        for (size_t i = 0; i < ramp; ++i) {
            const int32_t concealed = next();
            const int32_t good = out[from + i];
            out[from + i] = int16_t((concealed * int32_t(ramp - i) + good * int32_t(i)) / int32_t(ramp));
        }
    }
    m_concealed = 0;
    m_position = 0;
    if (n >= m_frameSamples)
        std::copy(out.end() - m_frameSamples, out.end(), m_last.begin());
    else {
        std::rotate(m_last.begin(), m_last.begin() + n, m_last.end());
        std::copy(out.begin() + from, out.end(), m_last.end() - n);
    }
}

int32_t FadeConcealer::next()
{
    const size_t silentAfter = 6 * m_frameSamples;
    if (m_concealed >= silentAfter) return 0;
    const int32_t gain = int32_t(silentAfter - m_concealed++); // linear fade to 0
    const int32_t sample = int32_t(m_last[m_position]) * gain / int32_t(silentAfter);
    m_position = (m_position + 1) % m_frameSamples;
    return sample;
}

void FadeConcealer::Conceal(size_t samples, std::vector<int16_t>& out)
{
    for (size_t i = 0; i < samples; ++i) out.push_back(int16_t(next()));
}

} // namespace Media::Codecs
