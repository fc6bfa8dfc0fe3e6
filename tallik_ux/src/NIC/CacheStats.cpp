#include "NIC/CacheStats.h"

#include "NIC/ImageCache.h"

namespace NIC {

void CacheStats::refresh()
{
    ImageCache* cache = ImageCache::instance();
    if (!cache) return;
    Ptr self(this);
    cache->post([self] { self->fill(); });
}

void CacheStats::fill()
{
    ImageCache* cache = ImageCache::instance();
    if (!cache) return;
    const ImageCache::Counters& c = ImageCache::counters();
    m_images.exchange(static_cast<uint32_t>(cache->imageCount()));
    m_withData.exchange(static_cast<uint32_t>(c.withData.load()));
    m_withoutData.exchange(static_cast<uint32_t>(c.withoutData.load()));
    m_bytes.exchange(static_cast<uint64_t>(c.bytes.load()));
    m_smallEntries.exchange(cache->smallIdle().entries());
    m_largeEntries.exchange(cache->largeIdle().entries());
    m_smallBytes.exchange(cache->smallIdle().totalBytes());
    m_largeBytes.exchange(cache->largeIdle().totalBytes());
}

tkd_nic_Stats CacheStats::get() const noexcept
{
    tkd_nic_Stats s{};
    s.images = m_images.load();
    s.withData = m_withData.load();
    s.withoutData = m_withoutData.load();
    s.bytes = m_bytes.load();
    s.smallIdleEntries = m_smallEntries.load();
    s.largeIdleEntries = m_largeEntries.load();
    s.smallIdleBytes = m_smallBytes.load();
    s.largeIdleBytes = m_largeBytes.load();
    return s;
}

} // namespace NIC
