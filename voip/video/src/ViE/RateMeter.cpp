/*
 * Computes a per-second rate over a sliding window of samples, newest first. Each sample holds the
 * milliseconds to the next newer one, so summing them from the front gives a sample's age. There
 * is no lock here; callers serialize access.
 */
#include "ViE/RateMeter.h"

#include <chrono>

namespace qv::ViE {

RateMeter::RateMeter(uint32_t windowSeconds, Clock clock) : m_window(windowSeconds), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] {
            using namespace std::chrono;
            return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
        };
}

void RateMeter::add(int32_t value)
{
    const int64_t now = m_clock();
    if (!m_samples.empty() && m_lastUs) {
        const uint32_t elapsed = uint32_t((now - *m_lastUs) / 1000);
        uint64_t accumulated = elapsed;
        for (size_t i = 0; i < m_samples.size(); ++i) {
            accumulated += m_samples[i].delta;
            // Samples behind the first one too old are older still, so the whole tail goes.
            if (accumulated > uint64_t(m_window) * 1000) {
                m_samples.erase(m_samples.begin() + std::ptrdiff_t(i), m_samples.end());
                break;
            }
        }
        if (!m_samples.empty()) m_samples.front().delta = elapsed;
    }
    m_samples.push_front({0, value});
    m_lastUs = now;
}

// Ages count from the last add, as the clock isn't read here. A span of one second or less gives
// 0. Eleven samples of 1, 200 ms apart, in a 4 s window give 11 / 2.0, cut to 5.
int32_t RateMeter::rate() const
{
    uint64_t accumulated = 0;
    int64_t sum = 0;
    for (const Sample& s : m_samples) {
        if (accumulated + s.delta >= uint64_t(m_window) * 1000) break;
        accumulated += s.delta;
        sum += s.value;
    }
    if (accumulated <= 1000) return 0;
    return int32_t(double(sum) / (double(accumulated) / 1000.0));
}

void RateMeter::reset()
{
    m_samples.clear();
    m_lastUs.reset();
}

} // namespace qv::ViE
