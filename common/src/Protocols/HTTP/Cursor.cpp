#include "Protocols/HTTP/Cursor.h"

namespace Utils {

uint32_t consumeHex(const char*& pos, const char* end)
{
    uint32_t v = 0;
    for (; pos < end; ++pos) {
        char c = *pos;
        uint32_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        v = (v << 4) | d;
    }
    return v;
}

uint32_t consumeDecimal(const char*& pos, const char* end)
{
    uint32_t v = 0;
    for (; pos < end && *pos >= '0' && *pos <= '9'; ++pos) v = v * 10 + static_cast<uint32_t>(*pos - '0');
    return v;
}

} // namespace Utils
