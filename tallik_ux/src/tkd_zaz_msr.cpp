// Exports of the message search and of a found message's context.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "ZAZ/UxHandles.h"
#include "ZAZ/UxSearchRequest.h"
#include "ZAZ/UxSearchResult.h"

using TKD::guarded;
using ZAZ::UxSearchRequest;
using ZAZ::UxSearchResult;

namespace {

UxSearchRequest* req(tkd_zaz_msr* handle)
{
    return TKD::objectOrNull<UxSearchRequest>(handle);
}

UxSearchResult* res(tkd_zaz_sr* handle)
{
    return TKD::objectOrNull<UxSearchResult>(handle);
}

} // namespace

tkd_zaz_msr* tkd_zaz_msr_create(tkd_zaz_chat* chat) noexcept
{
    return TKD::handleOf<tkd_zaz_msr>(guarded<void*>(__func__, [&]() -> void* {
        return chat ? new UxSearchRequest(*ZAZ::UxHandles::chatOf(chat)) : nullptr;
    }));
}

void tkd_zaz_msr_setLink(tkd_zaz_msr* request, const tkd_zaz_MessageSearchRequestLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (request && link) req(request)->link.assign(link);
    });
}

int32_t tkd_zaz_msr_getRefId(tkd_zaz_msr* request) noexcept
{
    return guarded<int32_t>(__func__, [&] { return request ? req(request)->link.refId() : -1; });
}

void tkd_zaz_msr_setRefId(tkd_zaz_msr* request, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (request) req(request)->link.setRefId(refId);
    });
}

void tkd_zaz_msr_search(tkd_zaz_msr* request, tkd_string* text) noexcept
{
    guarded<void>(__func__, [&] {
        if (request) req(request)->searchText(TKD::textOf(text));
    });
}

void tkd_zaz_msr_loadMore(tkd_zaz_msr* request, uint32_t count) noexcept
{
    guarded<void>(__func__, [&] {
        if (request && !req(request)->isRequesting()) req(request)->loadMore(count);
    });
}

int32_t tkd_zaz_msr_isLoading(tkd_zaz_msr* request) noexcept
{
    return guarded<int32_t>(__func__, [&] { return request && req(request)->isRequesting() ? 1 : 0; });
}

int32_t tkd_zaz_msr_isCanLoadmore(tkd_zaz_msr* request) noexcept
{
    return guarded<int32_t>(__func__, [&] { return request && req(request)->canLoadMore() ? 1 : 0; });
}

void tkd_zaz_msr_destroy(tkd_zaz_msr* request) noexcept
{
    guarded<void>(__func__, [&] {
        if (!request) return;
        req(request)->detach();
        req(request)->release();
    });
}

tkd_zaz_sr* tkd_zaz_sr_getFromResponse(tkd_zaz_msr* request, uint64_t ts) noexcept
{
    return TKD::handleOf<tkd_zaz_sr>(guarded<void*>(__func__, [&]() -> void* {
        if (!request) return nullptr;
        auto* result = static_cast<UxSearchResult*>(req(request)->getResult(ts));
        if (result) result->addRef();
        return result;
    }));
}

void tkd_zaz_sr_setLink(tkd_zaz_sr* result, const tkd_zaz_SearchResultLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (result && link) res(result)->link.assign(link);
    });
}

int32_t tkd_zaz_sr_getRefId(tkd_zaz_sr* result) noexcept
{
    return guarded<int32_t>(__func__, [&] { return result ? res(result)->link.refId() : -1; });
}

void tkd_zaz_sr_setRefId(tkd_zaz_sr* result, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (result) res(result)->link.setRefId(refId);
    });
}

tkd_zaz_msg* tkd_zaz_sr_foundMessage(tkd_zaz_sr* result) noexcept
{
    return TKD::handleOf<tkd_zaz_msg>(guarded<void*>(__func__, [&]() -> void* {
        return result ? res(result)->found() : nullptr;
    }));
}

uint64_t tkd_zaz_sr_foundMessageTS(tkd_zaz_sr* result) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return result ? res(result)->foundTS() : uint64_t{0}; });
}

int32_t tkd_zaz_sr_isReady(tkd_zaz_sr* result) noexcept
{
    return guarded<int32_t>(__func__, [&] { return result && res(result)->readyLatch() ? 1 : 0; });
}

void tkd_zaz_sr_release(tkd_zaz_sr* result) noexcept
{
    guarded<void>(__func__, [&] {
        if (!result) return;
        res(result)->unlink();
        res(result)->release();
    });
}
