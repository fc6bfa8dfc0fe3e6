/*
 * Keeps a seeder's point balance: bad reports that take it below 0 call for the recovery timer,
 * whose runs add points until it restarts.
 */
#include "DP/Net/SeederStanding.h"

#include <algorithm>

namespace DP::Net {

bool SeederStanding::onBad(int32_t points) noexcept
{
    ++badTicks;
    balance -= points;
    reached = balance;
    if (balance >= 0) return false;
    if (balance >= -999) balance -= 1000;
    return true;
}

void SeederStanding::onGood(int32_t points) noexcept
{
    balance = std::min(balance + points, kCap);
    ++goodTicks;
}

bool SeederStanding::onRecoverTimer() noexcept
{
    const uint32_t all = goodTicks + badTicks;
    const uint32_t share = all ? goodTicks * 100 / all : 0;
    // A run adds 50 to 500 points: 30 good ticks of 40 give 75, held to 50, so 500.
    balance += static_cast<int32_t>(std::clamp<uint32_t>(share, 5, 50) * 10);
    reached = balance;
    if (balance < 0) return true;
    balance = kStart;
    goodTicks = 0;
    badTicks = 0;
    return false;
}

} // namespace DP::Net
