#pragma once
// DP::Net::SeederStanding: a node's standing as a seeder. Streams report good and bad statistics; a
// balance that falls below 0 recovers on a 15 s timer by the share of good ticks.
// Thread: the session's loop.
#include <cstdint>

namespace DP::Net {

class SeederStanding {
public:
    static constexpr int32_t kStart = 1000;
    static constexpr int32_t kCap = 5000;
    static constexpr uint32_t kRecoverMs = 15000;

    // Answers whether the recovery timer must run.
    bool onBad(int32_t points) noexcept;
    void onGood(int32_t points) noexcept;
    // The recovery timer expired; answers whether it must run again. Once the balance is back at
    // 0 or above it restarts at kStart with no ticks and the node is usable again.
    bool onRecoverTimer() noexcept;
    // The node fell out of use: a negative balance starts over.
    void onUnused() noexcept
    {
        if (balance < 0) balance = kStart;
    }

    int32_t balance = kStart;
    // What the last bad report or recovery made of the balance before its further step (the extra
    // 1000 off, the restart at kStart): the value the node's log lines give.
    int32_t reached = kStart;
    uint32_t goodTicks = 0;
    uint32_t badTicks = 0;
};

} // namespace DP::Net
