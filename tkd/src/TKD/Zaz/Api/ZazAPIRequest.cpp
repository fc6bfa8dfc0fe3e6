#include "TKD/Zaz/Api/ZazAPIRequest.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPICacheEntry.h"
#include "TKD/Zaz/Api/ZazApiState.h"

namespace TKD::Zaz::Api {

tkd_zaz_net* ZazAPIRequest::netClientPtr(UiContext& ctx)
{
    const auto& hook = ctx.single<RequestHooks>().netClient;
    return hook ? hook() : nullptr;
}

tkd_queue* ZazAPIRequest::queue(UiContext& ctx)
{
    return ctx.channel.queue();
}

void ZazAPIRequest::registerRequest(const std::shared_ptr<ZazAPIRequest>& request)
{
    if (!request->m_handle) return;
    UiContext& ctx = request->m_ctx;
    const int32_t index = ctx.single<ZazApiState>().instances.add(request);
    tkd_zaz_api_Link link{};
    link.index = index;
    link.onCompleted = ctx.callables.get<&ZazAPIRequest::__onCompleted>();
    link.onFailed = ctx.callables.get<&ZazAPIRequest::__onFailed>();
    ctx.zaz.api_setLink(request->m_handle, &link);
}

void ZazAPIRequest::startRequest(Completed onCompleted, Failed onFailed, uint64_t ownerUID)
{
    if (!m_handle) return;
    m_onCompleted = std::move(onCompleted);
    m_onFailed = std::move(onFailed);
    m_ctx.zaz.api_start(m_handle, ownerUID);
}

void ZazAPIRequest::destroy()
{
    if (m_handle) {
        m_ctx.single<ZazApiState>().instances.remove(*this);
        m_ctx.zaz.api_destroy(m_handle);
        m_handle = nullptr;
    }
    m_onCompleted = nullptr;
    m_onFailed = nullptr;
}

int32_t ZazAPIRequest::getRefId() const
{
    return m_handle ? m_ctx.zaz.api_getRefId(m_handle) : -1;
}

void ZazAPIRequest::setRefId(int32_t id)
{
    if (m_handle) m_ctx.zaz.api_setRefId(m_handle, id);
}

void ZazAPIRequest::__onCompleted(UiContext& ctx, int32_t index)
{
    const std::shared_ptr<ZazAPIRequest> r = ctx.single<ZazApiState>().instances.tryByRef(index);
    if (!r) {
        ctx.log.panic(QString("API request %1 not found on COMPLETED").arg(index));
        return;
    }
    r->m_completed = true;
    r->onCompleted();
    if (const Completed callback = r->m_onCompleted) callback();
    r->destroy();
}

void ZazAPIRequest::__onFailed(UiContext& ctx, int32_t index, tkd_zaz_error* error)
{
    const std::shared_ptr<ZazAPIRequest> r = ctx.single<ZazApiState>().instances.tryByRef(index);
    if (!r) {
        ctx.log.panic(QString("API request %1 not found on FAILED").arg(index));
        return;
    }
    r->m_error = ZazError::fromNative(ctx, error);
    if (const Failed callback = r->m_onFailed) callback(*r->m_error);
    r->destroy();
}

std::shared_ptr<ZazAPICacheEntry> ZazAPIRequest::getCacheEntry(UiContext& ctx, const QString& key,
                                                               int64_t maxAgeSeconds, uint64_t ownerUID,
                                                               const Factory& factory)
{
    std::shared_ptr<ZazAPICacheEntry>& slot = ctx.single<ZazApiState>().cache[key];
    if (!slot) slot = std::make_shared<ZazAPICacheEntry>(key);
    std::shared_ptr<ZazAPICacheEntry> entry = slot;
    if (entry->m_pending && entry->m_pending->isRunning()) return entry;
    // A value is fresh for maxAgeSeconds after it arrived.
    const int64_t now = static_cast<int64_t>(ctx.main.appTime() / 1000);
    if (entry->m_value && now - entry->m_loadTime < maxAgeSeconds) return entry;
    if (entry->m_pending) entry->m_pending->destroy();
    entry->m_pending = factory ? factory() : nullptr;
    if (const std::shared_ptr<ZazAPIRequest> request = entry->m_pending) {
        const std::weak_ptr<ZazAPICacheEntry> weakEntry = entry;
        const std::weak_ptr<ZazAPIRequest> weakRequest = request;
        UiContext* context = &ctx;
        request->startRequest(
            [weakEntry, weakRequest, context] {
                const auto e = weakEntry.lock();
                const auto r = weakRequest.lock();
                if (!e || !r || e->m_pending != r) return;
                e->m_value = r;
                e->m_loadTime = static_cast<int64_t>(context->main.appTime() / 1000);
                e->m_pending = nullptr;
                e->m_listeners.notify();
            },
            [weakEntry, weakRequest](const ZazError&) {
                const auto e = weakEntry.lock();
                const auto r = weakRequest.lock();
                if (!e || !r || e->m_pending != r) return;
                e->m_listeners.notify();
            },
            ownerUID);
    }
    return entry;
}

} // namespace TKD::Zaz::Api
