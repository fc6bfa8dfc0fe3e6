#pragma once
// qv::ViE::OveruseWindow: one decision window of the overuse observer: the average of the newest
// high-length samples above the high threshold declares overuse (state 1), the average of the
// newest low-length samples below the low threshold declares normal (state 0); after a change a
// full length of new samples is needed before the next. State 2 is re-armed (either way next).

#include <cstdint>
#include <deque>

namespace qv::ViE {

class OveruseWindow {
public:
    OveruseWindow(int32_t lowThreshold, int32_t highThreshold, uint32_t lowLength, uint32_t highLength);

    // True when the sample changed the state.
    bool add(int32_t sample);
    // Sets both marks to their counters.
    void mark();

    int32_t value = 0;
    int32_t state = 0;
    int32_t lowThreshold;
    int32_t highThreshold;
    uint32_t lowLength;
    uint32_t highLength;

private:
    int32_t average(uint32_t length) const;

    std::deque<int32_t> m_samples;
    uint32_t m_counterA = 0, m_markA = 0, m_counterB = 0, m_markB = 0;
};

} // namespace qv::ViE
