#include "Protocols/HTTP/Head.h"

namespace Protocols::HTTP {

namespace {
bool isEol(uint8_t c) { return c == '\r' || c == '\n'; }
bool isPair(uint8_t a, uint8_t b) { return (a == '\r' && b == '\n') || (a == '\n' && b == '\r'); }
} // namespace

uint32_t headLength(const void* data, uint32_t size)
{
    const auto* d = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i + 1 < size; ++i) {
        if (!isEol(d[i])) continue;
        uint32_t j = i + 1;
        if (isPair(d[i], d[j])) ++j;
        if (j < size && isEol(d[j])) {
            uint32_t len = j + 1;
            if (len < size && isPair(d[j], d[len])) ++len;
            return len;
        }
        i = j - 1;
    }
    return 0;
}

} // namespace Protocols::HTTP
