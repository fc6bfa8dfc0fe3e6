#pragma once
// Monotonic clock since process start, and the wall-clock time of that start.
#include <cstdint>

namespace Utils {

uint64_t monotonicMs() noexcept;
uint64_t monotonicNs() noexcept;
// Seconds since 1970 when the process started (taken with the clock's origin).
int64_t startWallSeconds() noexcept;

} // namespace Utils
