#include "Media/Audio/Frame.h"

#include <algorithm>

namespace Media::Audio {

bool Frame::validFormat(int sampleRate, int channels)
{
    return sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate && sampleRate % 100 == 0 && channels >= 1 &&
           channels <= kMaxChannels;
}

bool Frame::reset(int sampleRate, int channels)
{
    if (!validFormat(sampleRate, channels)) return false;
    m_sampleRate = sampleRate;
    m_channels = channels;
    // Only these samples are the frame's; the storage beyond them is never read.
    std::fill_n(m_data.begin(), sampleCount(), int16_t(0));
    return true;
}

} // namespace Media::Audio
