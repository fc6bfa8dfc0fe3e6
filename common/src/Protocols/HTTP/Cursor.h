#pragma once
// Number readers on a text cursor (position advanced past the digits read, end fixed).
#include <cstdint>

namespace Utils {

// Hexadecimal digits (0-9, A-F, a-f); older digits shift out on overflow.
uint32_t consumeHex(const char*& pos, const char* end);
// Decimal digits; value * 10 + digit, wrapping on overflow.
uint32_t consumeDecimal(const char*& pos, const char* end);

// The same into 64 bits without wrapping: false when the digits do not fit (the position is then
// at the first digit that did not).
bool consumeHex64(const char*& pos, const char* end, uint64_t& value);
bool consumeDecimal64(const char*& pos, const char* end, uint64_t& value);

} // namespace Utils
