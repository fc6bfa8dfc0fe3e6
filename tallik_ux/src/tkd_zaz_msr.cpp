// Exports of the message search and of a found message's context.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "ZAZ/UxHandles.h"
#include "ZAZ/UxSearchRequest.h"
#include "ZAZ/UxSearchResult.h"

using TKD::guarded;
using ZAZ::UxSearchRequest;
using ZAZ::UxSearchResult;

namespace {

UxSearchRequest* req(void* handle)
{
    return static_cast<UxSearchRequest*>(handle);
}

UxSearchResult* res(void* handle)
{
    return static_cast<UxSearchResult*>(handle);
}

} // namespace

void* tkd_zaz_msr_create(void* chat) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        return chat ? new UxSearchRequest(*ZAZ::UxHandles::chatOf(chat)) : nullptr;
    });
}

void tkd_zaz_msr_setLink(void* request, const tkd_zaz_MessageSearchRequestLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (request && link) req(request)->link.assign(link);
    });
}

int32_t tkd_zaz_msr_getRefId(void* request) noexcept
{
    return guarded<int32_t>(__func__, [&] { return request ? req(request)->link.refId() : -1; });
}

void tkd_zaz_msr_setRefId(void* request, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (request) req(request)->link.setRefId(refId);
    });
}

void tkd_zaz_msr_search(void* request, void* text) noexcept
{
    guarded<void>(__func__, [&] {
        if (request) req(request)->searchText(TKD::textOf(text));
    });
}

void tkd_zaz_msr_loadMore(void* request, uint32_t count) noexcept
{
    guarded<void>(__func__, [&] {
        if (request && !req(request)->isRequesting()) req(request)->loadMore(count);
    });
}

int32_t tkd_zaz_msr_isLoading(void* request) noexcept
{
    return guarded<int32_t>(__func__, [&] { return request && req(request)->isRequesting() ? 1 : 0; });
}

int32_t tkd_zaz_msr_isCanLoadmore(void* request) noexcept
{
    return guarded<int32_t>(__func__, [&] { return request && req(request)->canLoadMore() ? 1 : 0; });
}

void tkd_zaz_msr_destroy(void* request) noexcept
{
    guarded<void>(__func__, [&] {
        if (!request) return;
        req(request)->detach();
        req(request)->release();
    });
}

void* tkd_zaz_sr_getFromResponse(void* request, uint64_t ts) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        if (!request) return nullptr;
        auto* result = static_cast<UxSearchResult*>(req(request)->getResult(ts));
        if (result) result->addRef();
        return result;
    });
}

void tkd_zaz_sr_setLink(void* result, const tkd_zaz_SearchResultLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (result && link) res(result)->link.assign(link);
    });
}

int32_t tkd_zaz_sr_getRefId(void* result) noexcept
{
    return guarded<int32_t>(__func__, [&] { return result ? res(result)->link.refId() : -1; });
}

void tkd_zaz_sr_setRefId(void* result, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (result) res(result)->link.setRefId(refId);
    });
}

void* tkd_zaz_sr_foundMessage(void* result) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return result ? res(result)->found() : nullptr; });
}

uint64_t tkd_zaz_sr_foundMessageTS(void* result) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return result ? res(result)->foundTS() : uint64_t{0}; });
}

int32_t tkd_zaz_sr_isReady(void* result) noexcept
{
    return guarded<int32_t>(__func__, [&] { return result && res(result)->readyLatch() ? 1 : 0; });
}

void tkd_zaz_sr_release(void* result) noexcept
{
    guarded<void>(__func__, [&] {
        if (!result) return;
        res(result)->unlink();
        res(result)->release();
    });
}
