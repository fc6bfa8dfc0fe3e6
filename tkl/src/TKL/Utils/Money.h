#pragma once
// TKL::Utils::Money: dollars as JSON numbers and integer cents. A conversion reads the amount's
// shortest decimal text and rounds half away from zero, so 0.29 is 29 cents, not 28.
#include <cstdint>

namespace TKL::Utils {

class Money {
public:
    // Throws std::range_error for amounts beyond ±1 trillion dollars or not finite.
    static int64_t centsOf(double dollars);
    // The nearest double to cents / 100 (12.5 for 1250).
    static double dollarsOf(int64_t cents) { return double(cents) / 100.0; }
};

} // namespace TKL::Utils
