#include "TKE/Conf/ASState.h"

#include "Log/Log.h"

#include <algorithm>

namespace TKE::Conf {

void ASState::lock() const
{
    while (m_lock.exchange(1, std::memory_order_acquire) == 1) {}
}

void ASState::update(const std::vector<uint64_t>& records)
{
    uint32_t n = static_cast<uint32_t>(records.size());
    if (n > kMaxEntries) {
        LOG_PNC("TKE:: receive %u ASN records, expected max %u", n, kMaxEntries);
        n = kMaxEntries;
    }
    // One writer at a time (the session's speakers lock): the fields can be compared without the lock.
    uint32_t first = 0;
    while (first < n && first < m_count && m_entries[first] == records[first]) ++first;
    if (n == m_count && first == n) return;
    lock();
    m_count = n;
    for (uint32_t i = first; i < n; ++i) m_entries[i] = records[i];
    ++m_version;
    unlock();
    auto lo = [this](uint32_t i) { return static_cast<uint32_t>(m_entries[i]); };
    auto hi = [this](uint32_t i) { return static_cast<uint32_t>(m_entries[i] >> 32); };
    LOG_DBG("TKE:: ASN changed, size: %u, 0: %u:%u, 1: %u:%u, 2: %u:%u, 3: %u:%u", n, lo(0), hi(0), lo(1), hi(1), lo(2),
            hi(2), lo(3), hi(3));
}

bool ASState::copyIfChanged(Snapshot& out) const
{
    lock();
    const bool changed = m_version != out.version;
    if (changed) {
        out.version = m_version;
        out.count = m_count;
        std::copy(m_entries.begin(), m_entries.end(), out.entries.begin());
    }
    unlock();
    return changed;
}

uint32_t ASState::version() const
{
    lock();
    const uint32_t v = m_version;
    unlock();
    return v;
}

} // namespace TKE::Conf
