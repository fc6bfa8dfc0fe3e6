#include "Media/Streams/AudioLevel.h"

#include <algorithm>
#include <cstdlib>

namespace Media::Streams {

void AudioLevel::Update(const int16_t* pcm, size_t samples)
{
    for (size_t i = 0; i < samples; ++i) m_peak = std::max(m_peak, std::abs(int(pcm[i])));
    if (++m_frames >= 10) {
        m_level = std::min(m_peak, 32767);
        m_peak = 0;
        m_frames = 0;
    }
}

} // namespace Media::Streams
