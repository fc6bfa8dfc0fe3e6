// Exports of the image cache: bridges of one picture on one window, and the cache's statistics.
#include "Log/Log.h"
#include "NIC/CacheStats.h"
#include "NIC/ImageBridge.h"
#include "NIC/ImageCache.h"
#include "TKD/ExportGuard.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "tkd_api.h"

using TKD::guarded;

namespace {

NIC::ImageBridge* bridgeOf(void* handle) noexcept
{
    return static_cast<NIC::ImageBridge*>(handle);
}

NIC::CacheStats* statsOf(void* handle) noexcept
{
    return static_cast<NIC::CacheStats*>(handle);
}

} // namespace

void* tkd_nic_create(void* url, void* queue) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        NIC::ImageCache* cache = NIC::ImageCache::instance();
        auto* q = static_cast<TKE::UIQueue*>(queue);
        if (!cache || !q) {
            LOG_PNC("tkd_nic_create without %s", cache ? "a queue" : "the image cache");
            return nullptr;
        }
        const std::string text = TKD::textOf(url);
        return new NIC::ImageBridge(text, TKE::UIQueue::Ptr(q), cache->getImage(text));
    });
}

void tkd_nic_setLink(void* bridge, const tkd_nic_Link* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (bridge && link)
            bridgeOf(bridge)->setLink(link);
    });
}

void tkd_nic_setRefId(void* bridge, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (bridge)
            bridgeOf(bridge)->setRefId(refId);
    });
}

int32_t tkd_nic_getRefId(void* bridge) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge ? bridgeOf(bridge)->refId() : -1; });
}

tkd_nic_Data tkd_nic_data(void* bridge) noexcept
{
    return guarded<tkd_nic_Data>(__func__, [&] { return bridge ? bridgeOf(bridge)->data() : tkd_nic_Data{}; });
}

int32_t tkd_nic_failed(void* bridge) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge && bridgeOf(bridge)->failed() ? 1 : 0; });
}

void tkd_nic_unlockData(void* bridge) noexcept
{
    guarded<void>(__func__, [&] {
        if (bridge)
            bridgeOf(bridge)->unlockData();
    });
}

void tkd_nic_destroy(void* bridge) noexcept
{
    guarded<void>(__func__, [&] {
        if (bridge)
            bridgeOf(bridge)->destroy();
    });
}

void* tkd_nic_createStats(void) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return new NIC::CacheStats(); });
}

void tkd_nic_statsRefresh(void* stats) noexcept
{
    guarded<void>(__func__, [&] {
        if (stats)
            statsOf(stats)->refresh();
    });
}

tkd_nic_Stats tkd_nic_getStats(void* stats) noexcept
{
    return guarded<tkd_nic_Stats>(__func__, [&] { return stats ? statsOf(stats)->get() : tkd_nic_Stats{}; });
}

void tkd_nic_destroyStats(void* stats) noexcept
{
    guarded<void>(__func__, [&] {
        if (stats)
            TKD::release(statsOf(stats));
    });
}
