/*
 * Finds a pitch period at the start of the given audio and removes or repeats it with a
 * cross-fade. Shorten and Lengthen both ask period() for the length and leave the vector untouched
 * when it answers 0. The object holds just the period limits for its sample rate, so calls don't
 * depend on one another.
 */
#include "Media/Audio/TimeStretch.h"

#include <algorithm>
#include <cmath>

namespace Media::Audio {

// At 16 kHz the limits are 40 and 160 samples. The floor of 1 keeps a very low rate from giving a
// zero period.
TimeStretch::TimeStretch(int sampleRateHz)
    : m_minPeriod(size_t(std::max(1, sampleRateHz / 400))), m_maxPeriod(size_t(std::max(1, sampleRateHz / 100)))
{}

size_t TimeStretch::period(const int16_t* x, size_t n) const
{
    // Two whole periods must fit: 200 samples at 16 kHz allow lags up to 100.
    const size_t longest = std::min(m_maxPeriod, n / 2);
    if (longest < m_minPeriod) return 0;
    double energy = 0.0;
    for (size_t i = 0; i < 2 * longest; ++i) energy += double(x[i]) * x[i];
    if (std::sqrt(energy / double(2 * longest)) < kQuietRms) return longest;
    // Unused slots hold -1, so the peak test can read one past the longest lag.
    std::vector<double> correlation(longest + 2, -1.0);
    double best = -1.0;
    for (size_t lag = m_minPeriod; lag <= longest; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = 0; i < lag; ++i) {
            xy += double(x[i]) * x[i + lag];
            xx += double(x[i]) * x[i];
            yy += double(x[i + lag]) * x[i + lag];
        }
        correlation[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
        best = std::max(best, correlation[lag]);
    }
    if (best < kMinCorrelation) return 0;
    // The shortest period that repeats about as well as the best one: a peak of the correlation,
    // not a lag just before one.
    for (size_t lag = m_minPeriod; lag <= longest; ++lag) {
        const double c = correlation[lag];
        // With 0.95 at lag 160 and a peak of 0.94 at lag 80, 80 is returned, not its double.
        if (c >= best - 0.02 && c >= correlation[lag + 1] && (lag == m_minPeriod || c >= correlation[lag - 1]))
            return lag;
    }
    return 0;
}

size_t TimeStretch::Shorten(std::vector<int16_t>& pcm, size_t from) const
{
    if (from >= pcm.size()) return 0;
    const int16_t* x = pcm.data() + from;
    const size_t p = period(x, pcm.size() - from);
    if (!p) return 0;
    // x[0..p) fades into x[p..2p); x[2p..) follows.
    std::vector<int16_t> merged(p);
    for (size_t i = 0; i < p; ++i) {
        // The half-sample offset keeps the weights symmetric: for p = 4 they are 0.125, 0.375,
        // 0.625 and 0.875.
        const double w = (double(i) + 0.5) / double(p);
        merged[i] = int16_t(std::lround(x[i] * (1.0 - w) + x[i + p] * w));
    }
    std::copy(merged.begin(), merged.end(), pcm.begin() + long(from));
    pcm.erase(pcm.begin() + long(from + p), pcm.begin() + long(from + 2 * p));
    return p;
}

size_t TimeStretch::Lengthen(std::vector<int16_t>& pcm, size_t from) const
{
    if (from >= pcm.size()) return 0;
    const int16_t* x = pcm.data() + from;
    const size_t p = period(x, pcm.size() - from);
    if (!p) return 0;
    // x[0..p), then x[p..2p) fading into x[0..p) again, then x[p..) as it was.
    std::vector<int16_t> inserted(p);
    for (size_t i = 0; i < p; ++i) {
        const double w = (double(i) + 0.5) / double(p);
        inserted[i] = int16_t(std::lround(x[i + p] * (1.0 - w) + x[i] * w));
    }
    // The insert may reallocate pcm and leave x dangling, so the faded period is finished
    // beforehand.
    pcm.insert(pcm.begin() + long(from + p), inserted.begin(), inserted.end());
    return p;
}

} // namespace Media::Audio
