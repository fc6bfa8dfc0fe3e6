#pragma once
// Monotonic clock since process start.
#include <cstdint>

namespace Utils {

uint64_t monotonicMs() noexcept;
uint64_t monotonicNs() noexcept;

} // namespace Utils
