#include "QVDCTStats.h"

#include "Utils/Format.h"

namespace QVCapture {

std::atomic<int32_t> QVDCTStats::totalTicks{0}, QVDCTStats::idleTicks{0}, QVDCTStats::snapshotsSuccess{0},
    QVDCTStats::snapshotsFailed{0}, QVDCTStats::balance{0};
uint32_t QVDCTStats::timeMin = 0, QVDCTStats::timeAvg = 0, QVDCTStats::timeMax = 0, QVDCTStats::timeLast = 0;
uint32_t QVDCTStats::partGrabUs = 0, QVDCTStats::partMapUs = 0, QVDCTStats::partClipUs = 0;
uint32_t QVDCTStats::lastStatsMs = 0;
uint32_t QVDCTStats::s_ring[kRing] = {};
uint64_t QVDCTStats::s_sum = 0;
uint32_t QVDCTStats::s_count = 0;

void QVDCTStats::addSnapshotTime(uint32_t d)
{
    const uint32_t n = s_count;
    s_sum += d;
    s_count = n + 1;
    if (n + 1 > kRing) {
        s_sum -= s_ring[n % kRing];
        timeAvg = static_cast<uint32_t>(s_sum / kRing);
    } else {
        timeAvg = static_cast<uint32_t>(s_sum / (n + 1));
    }
    s_ring[n % kRing] = d;
    timeLast = d;
    if (n == 0) {
        timeMin = timeMax = d;
    } else {
        if (d < timeMin) timeMin = d;
        if (d > timeMax) timeMax = d;
    }
}

namespace {

// Both reports show the same figures in the same order.
std::string report(const char* format)
{
    return Utils::format(format, QVDCTStats::totalTicks.load(), QVDCTStats::idleTicks.load(),
                         QVDCTStats::snapshotsSuccess.load(), QVDCTStats::snapshotsFailed.load(),
                         QVDCTStats::balance.load(), QVDCTStats::timeMin, QVDCTStats::timeAvg, QVDCTStats::timeMax,
                         QVDCTStats::timeLast, QVDCTStats::partGrabUs, QVDCTStats::partMapUs, QVDCTStats::partClipUs);
}

} // namespace

std::string QVDCTStats::logText()
{
    return report("QV capture stats: \r\n"
                  "    Qorvane DCT total ticks                         : %i\r\n"
                  "    Qorvane DCT idle  ticks                         : %i\r\n"
                  "    Qorvane DCT snapshots success                   : %i\r\n"
                  "    Qorvane DCT snapshots failed                    : %i\r\n"
                  "    Qorvane DCT balance valued                      : %i\r\n"
                  "    Qorvane DCT snapshot time [min/avg/max, last] ms: %u/%u/%u, %u\r\n"
                  "    Qorvane DCT snapshot parts (grab, map, clip)  us: %u,%u,%u");
}

std::string QVDCTStats::consoleText()
{
    return report("Qorvane DCT total ticks                        : %i\r\n"
                  "Qorvane DCT idle  ticks                        : %i\r\n"
                  "Qorvane DCT snapshots success                  : %i\r\n"
                  "Qorvane DCT snapshots failed                   : %i\r\n"
                  "Qorvane DCT balance valued                     : %i\r\n"
                  "Qorvane DCT snapshot time [min/avg/max | last] : %u/%u/%u | %u\r\n"
                  "Qorvane DCT snapshot parts (grab, map, clip) us: %u,%u,%u\r\n");
}

} // namespace QVCapture
