#pragma once
// Protocols::HTTP::HeadReader: finds the end of an HTTP head that arrives in pieces, looking at
// each new byte once, and bounds the head's size. The caller keeps the head's bytes from its
// first one and calls find() after every read. Thread: that of its owner; no locks.
#include <cstdint>

namespace Protocols::HTTP {

class HeadReader {
public:
    explicit HeadReader(uint32_t limit) : m_limit(limit) {}

    // data: the head so far, from its first byte. Returns the head's length with its blank line
    // once that is in within the first `limit` bytes, else 0. A head that ends in CR LF CR at the
    // end of the data waits for the LF that may complete it.
    uint32_t find(const void* data, uint32_t size);
    // No end within `limit` bytes: the head is too large.
    bool exceeded(uint32_t size) const { return size >= m_limit; }
    // For the next head (or when bytes before the head were dropped).
    void reset() { m_next = 0; }

    uint32_t limit() const { return m_limit; }
    void setLimit(uint32_t limit) { m_limit = limit; }

private:
    uint32_t m_limit;
    // No head end begins before this position.
    uint32_t m_next = 0;
};

} // namespace Protocols::HTTP
