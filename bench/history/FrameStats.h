#pragma once
// Frame times of one phase of the benchmark, in milliseconds, and this process's memory.
#include <cstddef>
#include <string>
#include <vector>

namespace HistoryBench {

class FrameStats {
public:
    void add(double ms) { m_ms.push_back(ms); }
    size_t count() const { return m_ms.size(); }
    double total() const;
    // The q-quantile (0.5 the median, 0.99 the p99) by the nearest rank.
    double quantile(double q) const;
    double max() const { return quantile(1); }

private:
    std::vector<double> m_ms;
};

// Bytes the C library's allocator has handed out (arena and mmapped blocks).
size_t heapInUse();
// Resident set size and its peak (VmRSS, VmHWM), bytes.
size_t residentBytes();
size_t peakResidentBytes();

} // namespace HistoryBench
