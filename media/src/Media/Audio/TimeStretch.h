#pragma once
// Media::Audio::TimeStretch: changes the length of decoded mono audio by one pitch period without
// changing its pitch (overlap-add of the period with its repetition, as WSOLA does). Shorten takes
// a period out, Lengthen puts one more in; both cross-fade over the period so nothing clicks. A
// stretch is made only where the audio repeats well enough or is quiet; otherwise nothing changes.
// Periods run from 2.5 ms to 10 ms and at most half of the audio given.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::Audio {

class TimeStretch {
public:
    explicit TimeStretch(int sampleRateHz);

    // On pcm[from..end): the number of samples taken out or put in (0: left as it was).
    size_t Shorten(std::vector<int16_t>& pcm, size_t from) const;
    size_t Lengthen(std::vector<int16_t>& pcm, size_t from) const;

private:
    static constexpr double kMinCorrelation = 0.7;
    static constexpr double kQuietRms = 100.0; // about -50 dB of full scale

    // The period to stretch by, 0 when none fits.
    size_t period(const int16_t* x, size_t n) const;

    size_t m_minPeriod;
    size_t m_maxPeriod;
};

} // namespace Media::Audio
