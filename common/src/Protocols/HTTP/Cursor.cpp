#include "Protocols/HTTP/Cursor.h"

#include <limits>

namespace Utils {

namespace {

// The value of a digit in base 16 or 10, or -1.
int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool consume64(const char*& pos, const char* end, uint64_t& value, bool hex)
{
    const uint64_t base = hex ? 16 : 10;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    value = 0;
    for (; pos < end; ++pos) {
        int d = digitValue(*pos, hex);
        if (d < 0) break;
        if (value > (kMax - static_cast<uint64_t>(d)) / base) return false;
        value = value * base + static_cast<uint64_t>(d);
    }
    return true;
}

} // namespace

uint32_t consumeHex(const char*& pos, const char* end)
{
    uint32_t v = 0;
    for (; pos < end; ++pos) {
        int d = digitValue(*pos, true);
        if (d < 0) break;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    return v;
}

uint32_t consumeDecimal(const char*& pos, const char* end)
{
    uint32_t v = 0;
    for (; pos < end && *pos >= '0' && *pos <= '9'; ++pos) v = v * 10 + static_cast<uint32_t>(*pos - '0');
    return v;
}

bool consumeHex64(const char*& pos, const char* end, uint64_t& value)
{
    return consume64(pos, end, value, true);
}

bool consumeDecimal64(const char*& pos, const char* end, uint64_t& value)
{
    return consume64(pos, end, value, false);
}

} // namespace Utils
