/*
 * Measures elapsed time from an origin taken during static initialisation, on the steady clock so
 * that adjusting the system time cannot move it, and keeps the wall time read right after that
 * origin.
 */
#include "Utils/Clock.h"

#include <chrono>

namespace Utils {

namespace {
const auto kStart = std::chrono::steady_clock::now();
const int64_t kStartWall =
    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
} // namespace

uint64_t monotonicNs() noexcept
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - kStart).count());
}

uint64_t monotonicMs() noexcept
{
    return monotonicNs() / 1000000u;
}

int64_t startWallSeconds() noexcept
{
    return kStartWall;
}

} // namespace Utils
