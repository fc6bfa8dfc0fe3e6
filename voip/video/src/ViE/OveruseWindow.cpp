#include "ViE/OveruseWindow.h"

#include <algorithm>

namespace qv::ViE {

OveruseWindow::OveruseWindow(int32_t low, int32_t high, uint32_t lowLen, uint32_t highLen)
    : lowThreshold(low), highThreshold(high), lowLength(lowLen), highLength(highLen)
{}

int32_t OveruseWindow::average(uint32_t length) const
{
    int64_t sum = 0;
    for (size_t i = m_samples.size() - length; i < m_samples.size(); ++i) sum += m_samples[i];
    return int32_t(sum / int64_t(length));
}

bool OveruseWindow::add(int32_t sample)
{
    const OveruseState before = state;
    m_samples.push_back(sample);
    ++m_counterA;
    ++m_counterB;
    while (m_samples.size() > lowLength && m_samples.size() > highLength) m_samples.pop_front();
    if (highLength > 0 && m_samples.size() >= highLength && m_counterB - m_markB >= highLength) {
        const int32_t avg = average(highLength);
        if (avg > highThreshold && state != OveruseState::Overused) {
            state = OveruseState::Overused;
            value = avg;
        }
    }
    if (state == before && lowLength > 0 && m_samples.size() >= lowLength && m_counterA - m_markA >= lowLength) {
        const int32_t avg = average(lowLength);
        if (avg < lowThreshold && state != OveruseState::Normal) {
            state = OveruseState::Normal;
            value = avg;
        }
    }
    if (state == before) return false;
    mark();
    return true;
}

void OveruseWindow::mark()
{
    m_markA = m_counterA;
    m_markB = m_counterB;
}

} // namespace qv::ViE
