#include "Media/Codecs/FadeConcealer.h"

#include <algorithm>

namespace Media::Codecs {

FadeConcealer::FadeConcealer(size_t frameSamples) : m_frameSamples(frameSamples), m_last(frameSamples, 0) {}

void FadeConcealer::Good(std::vector<int16_t>& out, size_t from)
{
    const size_t n = out.size() - from;
    if (m_concealed > 0) {
        // Fade in over the first frame so the decoder's resumed output does not click.
        const size_t ramp = std::min(n, m_frameSamples);
        for (size_t i = 0; i < ramp; ++i) out[from + i] = int16_t(int32_t(out[from + i]) * int32_t(i) / int32_t(ramp));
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

void FadeConcealer::Conceal(size_t samples, std::vector<int16_t>& out)
{
    const size_t silentAfter = 6 * m_frameSamples;
    for (size_t i = 0; i < samples; ++i, ++m_concealed) {
        if (m_concealed >= silentAfter) {
            out.push_back(0);
            continue;
        }
        const int32_t gain = int32_t(silentAfter - m_concealed); // linear fade to 0
        out.push_back(int16_t(int32_t(m_last[m_position]) * gain / int32_t(silentAfter)));
        m_position = (m_position + 1) % m_frameSamples;
    }
}

} // namespace Media::Codecs
