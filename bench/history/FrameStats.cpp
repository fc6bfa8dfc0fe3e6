/*
 * Sums and ranks recorded frame times, and reads the process's memory use from the allocator and
 * from /proc/self/status.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace HistoryBench {

double FrameStats::total() const
{
    double sum = 0;
    for (double v : m_ms) sum += v;
    return sum;
}

double FrameStats::quantile(double q) const
{
    if (m_ms.empty()) return 0;
    std::vector<double> sorted = m_ms;
    std::sort(sorted.begin(), sorted.end());
    // Ranks count from 1: five samples at q = 0.5 give ceil(2.5) = 3, so sorted[2]. The clamp
    // keeps q = 0 on the first sample.
    const size_t rank = size_t(std::ceil(q * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

namespace {

size_t statusField(const char* name)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    // An unreadable file gives 0, as does a field that is not found.
    if (!f) return 0;
    char line[256];
    size_t kb = 0;
    const size_t n = std::strlen(name);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, name, n) == 0 && line[n] == ':') {
            // strtoull skips the blanks after the colon and stops before the unit.
            kb = size_t(std::strtoull(line + n + 1, nullptr, 10));
            break;
        }
    std::fclose(f);
    return kb * 1024;
}

} // namespace

size_t residentBytes()
{
    return statusField("VmRSS");
}
size_t peakResidentBytes()
{
    return statusField("VmHWM");
}

} // namespace HistoryBench
