#include "Protocols/HTTP/Head.h"

namespace Protocols::HTTP {

namespace {
bool isEol(uint8_t c)
{
    return c == '\r' || c == '\n';
}
bool isPair(uint8_t a, uint8_t b)
{
    return (a == '\r' && b == '\n') || (a == '\n' && b == '\r');
}
} // namespace

uint32_t headLength(const void* data, uint32_t size)
{
    uint32_t at;
    return headLengthFrom(data, size, 0, at);
}

uint32_t headLengthFrom(const void* data, uint32_t size, uint32_t from, uint32_t& at)
{
    const auto* d = static_cast<const uint8_t*>(data);
    uint32_t i = from;
    while (i < size) {
        if (!isEol(d[i])) {
            ++i;
            continue;
        }
        // A line end at i: one byte, or a CR LF / LF CR pair.
        uint32_t j = i + 1;
        if (j < size && isPair(d[i], d[j])) ++j;
        if (j >= size) break; // what follows the line end is not in yet
        if (isEol(d[j])) {
            uint32_t len = j + 1;
            if (len < size && isPair(d[j], d[len])) ++len;
            at = i;
            return len;
        }
        i = j;
    }
    at = i < size ? i : size;
    return 0;
}

} // namespace Protocols::HTTP
