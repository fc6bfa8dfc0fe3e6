#include "Protocols/HTTP/HeadReader.h"

#include "Protocols/HTTP/Head.h"

namespace Protocols::HTTP {

uint32_t HeadReader::find(const void* data, uint32_t size)
{
    if (size > m_limit) size = m_limit; // a head that ends further on is too large
    if (m_next > size) m_next = 0;      // the caller dropped bytes: look again from the start
    uint32_t at = m_next;
    uint32_t len = headLengthFrom(data, size, m_next, at);
    if (len == 0) {
        m_next = at;
        return 0;
    }
    const auto* d = static_cast<const uint8_t*>(data);
    if (len == size && len >= 3 && d[len - 1] == '\r' && d[len - 2] == '\n' && d[len - 3] == '\r') {
        m_next = at; // that line end is looked at again with the next byte
        return 0;
    }
    m_next = 0;
    return len;
}

} // namespace Protocols::HTTP
