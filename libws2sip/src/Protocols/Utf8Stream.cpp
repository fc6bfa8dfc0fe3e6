#include "Protocols/Utf8Stream.h"

#include <cstring>

namespace Protocols {

bool Utf8Stream::feed(const uint8_t* data, uint32_t size)
{
    uint32_t i = 0;
    while (i < size) {
        if (m_need == 0) {
            // Plain ASCII eight bytes at a time.
            while (size - i >= 8) {
                uint64_t w;
                std::memcpy(&w, data + i, 8);
                if (w & 0x8080808080808080ull) break;
                i += 8;
            }
            if (i == size) break;
            const uint8_t b = data[i++];
            if (b < 0x80) continue;
            if (b >= 0xC2 && b <= 0xDF) {
                m_need = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                m_need = 2;
                if (b == 0xE0) m_low = 0xA0;
                if (b == 0xED) m_high = 0x9F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                m_need = 3;
                if (b == 0xF0) m_low = 0x90;
                if (b == 0xF4) m_high = 0x8F;
            } else {
                return false;
            }
            continue;
        }
        const uint8_t b = data[i++];
        if (b < m_low || b > m_high) return false;
        m_low = 0x80;
        m_high = 0xBF;
        --m_need;
    }
    return true;
}

} // namespace Protocols
