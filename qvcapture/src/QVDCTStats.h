#pragma once
// QVCapture::QVDCTStats: the process-wide capture statistics. Counters are atomic; the snapshot-time figures
// are written on the capture thread only and read without a lock by the console. Never reset.
#include <atomic>
#include <cstdint>
#include <string>

namespace QVCapture {

class QVDCTStats {
public:
    static std::atomic<int32_t> totalTicks, idleTicks, snapshotsSuccess, snapshotsFailed, balance;
    static uint32_t timeMin, timeAvg, timeMax, timeLast;
    static uint32_t partGrabUs, partMapUs, partClipUs;
    static uint32_t lastStatsMs;

    // Adds one successful grab's duration (moving average over the last 100).
    static void addSnapshotTime(uint32_t ms);
    // The EVT log text (lines joined by CR LF, none at the end).
    static std::string logText();
    // The console's lines, each ending in CR LF.
    static std::string consoleText();
    static constexpr uint32_t kRing = 100;

private:
    static uint32_t s_ring[kRing];
    static uint64_t s_sum;
    static uint32_t s_count;
};

} // namespace QVCapture
