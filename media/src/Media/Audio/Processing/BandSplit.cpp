#include "Media/Audio/Processing/BandSplit.h"

#include "Media/Audio/Processing/AudioBuffer.h"

#include <algorithm>
#include <cmath>

namespace Media::Audio::Processing {

namespace {

// About -70 dBFS over a 10 ms band block: a band quieter than this keeps about its level; above it
// the gain follows the processing down to about 27 dB below a band at -40 dBFS.
constexpr double kEnergyFloor = double(BandSplit::kBandFrames) * 10.0 * 10.0;

double energy(const int16_t* block, size_t frames)
{
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) sum += double(block[i]) * block[i];
    return sum;
}

} // namespace

BandSplit::BandSplit() = default;

void BandSplit::split(const int16_t* full, int16_t* low)
{
    float* delayed = m_delayed.data();
    for (size_t i = 0; i < kFrames; ++i) delayed[kSplitDelay + i] = float(full[i]);
    m_down.process({full, kFrames}, {low, kBandFrames});
    m_upSplit.process({low, kBandFrames}, m_up);
    std::copy(m_high.begin() + kFrames, m_high.end(), m_high.begin());
    float* high = m_high.data() + kMaxLag;
    for (size_t i = 0; i < kFrames; ++i) high[i] = delayed[i] - float(m_up[i]);
    std::copy_n(delayed + kFrames, kSplitDelay, delayed);
    std::copy(m_lowIn.begin() + kBandFrames, m_lowIn.end(), m_lowIn.begin());
    std::copy_n(low, kBandFrames, m_lowIn.end() - kBandFrames);
}

void BandSplit::join(const int16_t* low, size_t lag, int16_t* full)
{
    lag = std::min(lag, kMaxLag) / 3 * 3;
    const int16_t* before = m_lowIn.data() + (kMaxLag - lag) / 3;
    const float to = std::min(
        kMaxGain, float(std::sqrt((energy(low, kBandFrames) + kEnergyFloor) / (energy(before, kBandFrames) + kEnergyFloor))));
    m_upJoin.process({low, kBandFrames}, m_up);
    const float* high = m_high.data() + (kMaxLag - lag);
    const float from = m_gain;
    for (size_t i = 0; i < kFrames; ++i) {
        const float gain = from + (to - from) * float(i + 1) / float(kFrames);
        full[i] = AudioBuffer::toSample(float(m_up[i]) + gain * high[i]);
    }
    m_gain = to;
}

} // namespace Media::Audio::Processing
