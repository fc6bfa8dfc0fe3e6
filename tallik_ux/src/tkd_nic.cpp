// Exports of the image cache: bridges of one picture on one window, and the cache's statistics.
#include "Log/Log.h"
#include "NIC/CacheStats.h"
#include "NIC/ImageBridge.h"
#include "NIC/ImageCache.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "tkd_api.h"

using TKD::guarded;

namespace {

// Gives null for a null handle; the exports test for that before they dereference.
NIC::ImageBridge* bridgeOf(tkd_nic* handle) noexcept
{
    return TKD::objectOrNull<NIC::ImageBridge>(handle);
}

NIC::CacheStats* statsOf(tkd_nic_stats* handle) noexcept
{
    return TKD::objectOrNull<NIC::CacheStats>(handle);
}

} // namespace

namespace {

// Shared by both create exports, which differ only in the kind. It needs the image cache and a UI
// queue, and without either it logs and returns null before anything is allocated. When both are
// missing, the log names the cache, as that is tested first.
void* createBridge(const char* name, tkd_string* url, TKD::URLKind kind, tkd_queue* queue)
{
    NIC::ImageCache* cache = NIC::ImageCache::instance();
    auto* q = TKD::objectOrNull<TKE::UIQueue>(queue);
    if (!cache || !q) {
        LOG_PNC("%s without %s", name, cache ? "a queue" : "the image cache");
        return nullptr;
    }
    const std::string text = TKD::textOf(url);
    // The image is asked for from the cache while the bridge is being built, so the request is
    // made by creating the bridge and needs no separate start call.
    return new NIC::ImageBridge(text, TKE::UIQueue::Ptr(q), cache->getImage(text, kind));
}

} // namespace

tkd_nic* tkd_nic_create(tkd_string* url, tkd_queue* queue) noexcept
{
    // This form always uses the Peer kind; a picture of any other kind has to go through
    // tkd_nic_createOfKind.
    return TKD::handleOf<tkd_nic>(
        guarded<void*>(__func__, [&] { return createBridge(__func__, url, TKD::URLKind::Peer, queue); }));
}

tkd_nic* tkd_nic_createOfKind(tkd_string* url, int32_t kind, tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_nic>(
        guarded<void*>(__func__, [&] { return createBridge(__func__, url, TKD::urlKindOf(kind), queue); }));
}

void tkd_nic_setLink(tkd_nic* bridge, const tkd_nic_Link* link) noexcept
{
    guarded<void>(__func__, [&] {
        // A null link is ignored and does not clear a link set earlier.
        if (bridge && link) bridgeOf(bridge)->setLink(link);
    });
}

void tkd_nic_setRefId(tkd_nic* bridge, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (bridge) bridgeOf(bridge)->setRefId(refId);
    });
}

int32_t tkd_nic_getRefId(tkd_nic* bridge) noexcept
{
    // -1 marks a null handle, as in tkd_dnl_refId.
    return guarded<int32_t>(__func__, [&] { return bridge ? bridgeOf(bridge)->refId() : -1; });
}

tkd_nic_Data tkd_nic_data(tkd_nic* bridge) noexcept
{
    return guarded<tkd_nic_Data>(__func__, [&] { return bridge ? bridgeOf(bridge)->data() : tkd_nic_Data{}; });
}

int32_t tkd_nic_failed(tkd_nic* bridge) noexcept
{
    // A null handle answers 0, the same as a picture that hasn't failed, so 0 is no proof that
    // there is a picture.
    return guarded<int32_t>(__func__, [&] { return bridge && bridgeOf(bridge)->failed() ? 1 : 0; });
}

void tkd_nic_unlockData(tkd_nic* bridge) noexcept
{
    guarded<void>(__func__, [&] {
        if (bridge) bridgeOf(bridge)->unlockData();
    });
}

void tkd_nic_destroy(tkd_nic* bridge) noexcept
{
    guarded<void>(__func__, [&] {
        if (bridge) bridgeOf(bridge)->destroy();
    });
}

tkd_nic_stats* tkd_nic_createStats(void) noexcept
{
    // The statistics object isn't tied to a bridge or a queue. It is ended with
    // tkd_nic_destroyStats, which releases it, and not with tkd_nic_destroy.
    return TKD::handleOf<tkd_nic_stats>(guarded<void*>(__func__, [&]() -> void* { return new NIC::CacheStats(); }));
}

void tkd_nic_statsRefresh(tkd_nic_stats* stats) noexcept
{
    guarded<void>(__func__, [&] {
        if (stats) statsOf(stats)->refresh();
    });
}

tkd_nic_Stats tkd_nic_getStats(tkd_nic_stats* stats) noexcept
{
    // No refresh is asked for here; tkd_nic_statsRefresh is the call for that. A null handle gives
    // a record of zeros.
    return guarded<tkd_nic_Stats>(__func__, [&] { return stats ? statsOf(stats)->get() : tkd_nic_Stats{}; });
}

void tkd_nic_destroyStats(tkd_nic_stats* stats) noexcept
{
    guarded<void>(__func__, [&] {
        if (stats) TKD::release(statsOf(stats));
    });
}
