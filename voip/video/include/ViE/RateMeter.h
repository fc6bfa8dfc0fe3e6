#pragma once
// qv::ViE::RateMeter: a rate over a time window: samples newest first, each with the milliseconds
// to the next newer one. rate() is the sum of the window's values per second once they span more
// than a second, else 0. The clock is steady (microseconds); tests give their own.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace qv::ViE {

class RateMeter {
public:
    using Clock = std::function<int64_t()>; // microseconds

    explicit RateMeter(uint32_t windowSeconds, Clock clock = {});
    void add(int32_t value);
    int32_t rate() const;
    void reset();

private:
    struct Sample {
        uint32_t delta; // ms to the next newer sample; 0 for the newest
        int32_t value;
    };

    uint32_t m_window;
    Clock m_clock;
    std::deque<Sample> m_samples; // newest first
    std::optional<int64_t> m_lastUs;
};

} // namespace qv::ViE
