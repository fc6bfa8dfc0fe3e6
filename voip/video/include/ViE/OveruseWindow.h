#pragma once
// qv::ViE::OveruseWindow: one decision window of the overuse observer: the average of the newest
// high-length samples above the high threshold declares overuse, the average of the newest
// low-length samples below the low threshold declares normal; after a change a full length of new
// samples is needed before the next. Re-armed: either way next.

#include "Utils/WireEnum.h"

#include <cstdint>
#include <deque>

namespace qv::ViE {

enum class OveruseState : int32_t { Normal = 0, Overused = 1, Rearmed = 2 };

TK_WIRE_ENUM(OveruseState)

class OveruseWindow {
public:
    OveruseWindow(int32_t lowThreshold, int32_t highThreshold, uint32_t lowLength, uint32_t highLength);

    // True when the sample changed the state.
    bool add(int32_t sample);
    // Sets both marks to their counters.
    void mark();

    int32_t value = 0;
    OveruseState state = OveruseState::Normal;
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
