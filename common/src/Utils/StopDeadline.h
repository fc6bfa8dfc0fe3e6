#pragma once
// Utils::StopDeadline: the one deadline of the program's stop. The shell starts the process-wide
// one when it begins to stop; each wait of the stop after that (the calls' ends at the service,
// the signalling's closing handshake) waits what it would, at most what is left of it, so the waits
// add up to the budget instead of each taking its own. Before a start every wait keeps its own
// length. Any thread; the times are monotonic milliseconds (Utils::monotonicMs).
#include <atomic>
#include <cstdint>

namespace Utils {

class StopDeadline {
public:
    static StopDeadline& instance() noexcept;

    // Sets the deadline budgetMs after nowMs; a later start keeps the first one.
    void start(uint64_t budgetMs, uint64_t nowMs) noexcept;
    void start(uint64_t budgetMs) noexcept;
    bool started() const noexcept { return m_at.load(std::memory_order_acquire) != 0; }
    // wantMs, or what is left of the deadline at nowMs when that is less (0 once it passed).
    uint64_t cap(uint64_t wantMs, uint64_t nowMs) const noexcept;
    uint64_t cap(uint64_t wantMs) const noexcept;
    // Forgets the deadline (tests).
    void reset() noexcept { m_at.store(0, std::memory_order_release); }

private:
    // The deadline plus one (0: not started).
    std::atomic<uint64_t> m_at{0};
};

} // namespace Utils
