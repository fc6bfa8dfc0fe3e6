/*
 * Runs a text search in one chat through a native request and collects the messages it reports.
 * create() registers the model in a list of its context and gives the native side the list index;
 * the callbacks return with that index, look the model up, change it and then tell its listeners.
 * A request without a native handle stays usable: its calls do nothing or return empty values.
 * destroy() ends the registration and frees the handle.
 */
#include "TKD/Zaz/ZazSearchRequest.h"

#include "TKD/FFIInstances.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazSearchResult.h"

namespace TKD::Zaz {

namespace {

struct ZazSearchRequests {
    explicit ZazSearchRequests(UiContext&) {}
    FFIInstances<ZazSearchRequest> list;
};

// The request a callback names, else the panic line ending in what.
std::shared_ptr<ZazSearchRequest> requestAt(UiContext& ctx, int32_t index, const char* what)
{
    auto& list = ctx.single<ZazSearchRequests>().list;
    auto request = list.tryByRef(index);
    if (!request)
        ctx.log.panic(QString("Bad search request refId %1 (have %2) for %3").arg(index).arg(list.count()).arg(what));
    return request;
}

} // namespace

std::shared_ptr<ZazSearchRequest> ZazSearchRequest::create(UiContext& ctx, const ZazChat& chat)
{
    tkd_zaz_msr* handle = chat.handle() ? ctx.zaz.msr_create(chat.handle()) : nullptr;
    auto request = std::make_shared<ZazSearchRequest>(ctx, handle);
    // Without a handle the request is neither registered nor linked, so no callback can name it.
    if (!handle) return request;
    auto& list = ctx.single<ZazSearchRequests>().list;
    tkd_zaz_MessageSearchRequestLink link{};
    link.context = list.add(request);
    link.onNewMessage = ctx.callables.get<&ZazSearchRequest::__onNewMessage>();
    link.onStateChanged = ctx.callables.get<&ZazSearchRequest::__onStateChanged>();
    // Linked last, once the request is in the list, so that a callback finds it there.
    ctx.zaz.msr_setLink(handle, &link);
    return request;
}

int32_t ZazSearchRequest::getRefId() const
{
    return m_handle ? m_ctx.zaz.msr_getRefId(m_handle) : -1;
}

void ZazSearchRequest::setRefId(int32_t id)
{
    if (m_handle) m_ctx.zaz.msr_setRefId(m_handle, id);
}

void ZazSearchRequest::search(const QString& text)
{
    // Cleared before the native call, so that messages reported from within it already land in the
    // new result.
    m_found.clear();
    if (m_handle) m_ctx.zaz.msr_search(m_handle, m_ctx.tkd.tmpStr1(text));
}

void ZazSearchRequest::loadMore()
{
    if (m_handle) m_ctx.zaz.msr_loadMore(m_handle);
}

bool ZazSearchRequest::isLoading() const
{
    return m_handle && m_ctx.zaz.msr_isLoading(m_handle) != 0;
}

bool ZazSearchRequest::isCanLoadmore() const
{
    return m_handle && m_ctx.zaz.msr_isCanLoadmore(m_handle) != 0;
}

std::shared_ptr<ZazMessage> ZazSearchRequest::message(int64_t index) const
{
    // An index out of range gives a fresh model over the null handle, so callers get an object and
    // never a null pointer.
    if (index < 0 || index >= static_cast<int64_t>(m_found.size())) return std::make_shared<ZazMessage>(m_ctx, nullptr);
    return m_found[static_cast<size_t>(index)];
}

int64_t ZazSearchRequest::getResultIdx(const ZazSearchResult& result) const
{
    const uint64_t ts = result.foundMessageTS();
    // Matches by timestamp and the first hit wins: with found timestamps 100, 200, 200, a result
    // at 200 gives index 1.
    for (size_t i = 0; i < m_found.size(); ++i)
        if (m_found[i]->ts == ts) return static_cast<int64_t>(i);
    return -1;
}

std::shared_ptr<ZazSearchResult> ZazSearchRequest::openResult(uint64_t messageId)
{
    if (!m_handle) return std::make_shared<ZazSearchResult>(m_ctx, nullptr);
    auto result = ZazSearchResult::fromImpl(m_ctx, m_ctx.zaz.sr_getFromResponse(m_handle, messageId));
    // Each successful call raises the use count by one and needs its own close().
    result->open();
    return result;
}

void ZazSearchRequest::destroy()
{
    if (!m_handle) return;
    // Keeps the object alive in case the list held the last reference; m_handle is still used
    // after the removal.
    auto keep = shared_from_this();
    m_ctx.single<ZazSearchRequests>().list.remove(*this);
    m_ctx.zaz.msr_destroy(m_handle);
    m_handle = nullptr;
}

std::shared_ptr<ZazSearchRequestListener> ZazSearchRequest::createListener(
    std::function<void(const std::shared_ptr<ZazMessage>&)> onMessage, std::function<void()> onState)
{
    auto l =
        std::make_shared<ZazSearchRequestListener>(ZazSearchRequestListener{std::move(onMessage), std::move(onState)});
    // The set shares ownership, so a listener stays until removeListener(), even if the caller
    // drops its pointer.
    m_listeners.add(l);
    return l;
}

void ZazSearchRequest::__onNewMessage(UiContext& ctx, int32_t index, tkd_zaz_msg* message)
{
    auto request = requestAt(ctx, index, "new message");
    if (!request) return;
    auto model = std::make_shared<ZazMessage>(ctx, message);
    model->load();
    // Stored before the listeners run, so they already see the message in found().
    request->m_found.push_back(model);
    request->m_listeners.forEach([&](const std::shared_ptr<ZazSearchRequestListener>& l) {
        if (l->onMessage) l->onMessage(model);
    });
}

void ZazSearchRequest::__onStateChanged(UiContext& ctx, int32_t index)
{
    auto request = requestAt(ctx, index, "new state");
    if (!request) return;
    request->m_listeners.forEach([](const std::shared_ptr<ZazSearchRequestListener>& l) {
        if (l->onState) l->onState();
    });
}

} // namespace TKD::Zaz
