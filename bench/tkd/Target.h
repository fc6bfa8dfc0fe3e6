#pragma once
// The function both call benchmarks reach: the shape of tkd_appTime, kept out of line.
#include <cstdint>

uint64_t benchAppTime() noexcept;
