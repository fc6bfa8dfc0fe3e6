/*
 * Keeps one model for each open native search result and shares it between its users. fromImpl()
 * finds or registers the model, open() and close() count the users, and the last close()
 * unregisters the model and releases the native handle. State callbacks name the model by its list
 * index and are passed on to the listeners. After the release the queries return null, 0, false or
 * -1.
 */
#include "TKD/Zaz/ZazSearchResult.h"

#include "TKD/FFIInstances.h"
#include "TKD/UiContext.h"

namespace TKD::Zaz {

namespace {

struct ZazSearchResults {
    explicit ZazSearchResults(UiContext&) {}
    FFIInstances<ZazSearchResult> list;
};

std::shared_ptr<ZazSearchResult> resultAt(UiContext& ctx, int32_t index, const char* what)
{
    auto& list = ctx.single<ZazSearchResults>().list;
    auto result = list.tryByRef(index);
    if (!result)
        ctx.log.panic(QString("Bad search result refId %1 (have %2) for %3").arg(index).arg(list.count()).arg(what));
    return result;
}

} // namespace

std::shared_ptr<ZazSearchResult> ZazSearchResult::fromImpl(UiContext& ctx, tkd_zaz_sr* handle)
{
    auto& list = ctx.single<ZazSearchResults>().list;
    if (handle)
        if (auto known = list.tryByRef(ctx.zaz.sr_getRefId(handle)); known && known->m_handle == handle) return known;
    auto result = std::make_shared<ZazSearchResult>(ctx, handle);
    if (!handle) return result;
    tkd_zaz_SearchResultLink link{};
    link.context = list.add(result);
    link.onNewMessage = ctx.callables.get<&ZazSearchResult::__onNewMessage>();
    link.onStateChanged = ctx.callables.get<&ZazSearchResult::__onStateChanged>();
    // Linked only after the registration, so that a callback finds the model in the list.
    ctx.zaz.sr_setLink(handle, &link);
    return result;
}

int32_t ZazSearchResult::getRefId() const
{
    return m_handle ? m_ctx.zaz.sr_getRefId(m_handle) : -1;
}

void ZazSearchResult::setRefId(int32_t id)
{
    if (m_handle) m_ctx.zaz.sr_setRefId(m_handle, id);
}

void ZazSearchResult::close()
{
    const int32_t before = m_useCount--;
    // Only the step from 1 to 0 releases: after two opens the first close() sees 2 and returns,
    // the second sees 1 and goes on.
    if (before != 1 || !m_handle) return;
    // The list may hold the last reference, and m_handle is still needed after the removal.
    auto keep = shared_from_this();
    m_ctx.single<ZazSearchResults>().list.remove(*this);
    m_ctx.zaz.sr_release(m_handle);
    m_handle = nullptr;
}

tkd_zaz_msg* ZazSearchResult::foundMessage() const
{
    return m_handle ? m_ctx.zaz.sr_foundMessage(m_handle) : nullptr;
}

uint64_t ZazSearchResult::foundMessageTS() const
{
    return m_handle ? m_ctx.zaz.sr_foundMessageTS(m_handle) : 0;
}

bool ZazSearchResult::isReady() const
{
    return m_handle && m_ctx.zaz.sr_isReady(m_handle) != 0;
}

std::shared_ptr<ZazSearchResultListener> ZazSearchResult::createListener(std::function<void()> onState)
{
    auto l = std::make_shared<ZazSearchResultListener>(ZazSearchResultListener{std::move(onState)});
    m_listeners.add(l);
    return l;
}

void ZazSearchResult::__onNewMessage(UiContext& ctx, int32_t index, tkd_zaz_msg*)
{
    // The message itself is not used and no listener is told; the lookup only logs a panic line
    // for an unknown index.
    resultAt(ctx, index, "new message");
}

void ZazSearchResult::__onStateChanged(UiContext& ctx, int32_t index)
{
    auto result = resultAt(ctx, index, "new state");
    if (!result) return;
    result->m_listeners.forEach([](const std::shared_ptr<ZazSearchResultListener>& l) {
        if (l->onState) l->onState();
    });
}

} // namespace TKD::Zaz
