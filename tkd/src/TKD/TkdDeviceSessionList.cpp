#include "TKD/TkdDeviceSessionList.h"

#include "TKD/RequestSeams.h"
#include "TKD/Rest/TkdRESTDeviceSessionRemoveRequest.h"
#include "TKD/CurrentModel.h"
#include "TKD/UiContext.h"

namespace TKD {

TkdDeviceSessionList::TkdDeviceSessionList(UiContext& ctx, tkd_dsl* handle) : m_ctx(ctx), m_handle(handle)
{
    if (!m_handle) return;
    tkd_dsl_Link link{};
    link.onDeviceSessionRevoked = ctx.callables.get<&TkdDeviceSessionList::__onDeviceSessionRevoked>();
    link.onDeviceSessionsChanged = ctx.callables.get<&TkdDeviceSessionList::__onDeviceSessionsChanged>();
    ctx.us.dsl_setLink(m_handle, &link);
}

std::shared_ptr<TkdDeviceSessionList> TkdDeviceSessionList::create(UiContext& ctx, tkd_dsl* handle)
{
    auto list = std::make_shared<TkdDeviceSessionList>(ctx, handle);
    CurrentModel<TkdDeviceSessionList>::set(ctx, list);
    return list;
}

std::shared_ptr<TkdDeviceSessionList> TkdDeviceSessionList::current(UiContext& ctx)
{
    return CurrentModel<TkdDeviceSessionList>::get(ctx);
}

tkd_dsl* TkdDeviceSessionList::currentHandle(UiContext& ctx)
{
    return CurrentModel<TkdDeviceSessionList>::handle(ctx);
}

QString TkdDeviceSessionList::thisDeviceId() const
{
    const auto& hook = m_ctx.single<RequestHooks>().deviceId;
    return hook ? hook() : QString();
}

void TkdDeviceSessionList::load()
{
    if (m_handle) m_ctx.us.dsl_load(m_handle);
}

int32_t TkdDeviceSessionList::listSize() const
{
    return m_handle ? m_ctx.us.dsl_listSize(m_handle) : 0;
}

TkdDeviceSession TkdDeviceSessionList::at(int32_t index) const
{
    return m_handle ? TkdDeviceSession::fromNative(m_ctx.us.dsl_at(m_handle, index)) : TkdDeviceSession::dummy();
}

TkdDeviceSession TkdDeviceSessionList::currentDevice() const
{
    return findDevice(thisDeviceId());
}

TkdDeviceSession TkdDeviceSessionList::findDevice(const QString& deviceId) const
{
    const int32_t i = m_handle ? m_ctx.us.dsl_findDevicePos(m_handle, m_ctx.tkd.tmpStr1(deviceId)) : -1;
    return i < 0 ? TkdDeviceSession::dummy() : at(i);
}

std::vector<TkdDeviceSession> TkdDeviceSessionList::deviceList() const
{
    const QString self = thisDeviceId();
    std::vector<TkdDeviceSession> out;
    const int32_t size = listSize();
    for (int32_t i = 0; i < size; ++i) {
        TkdDeviceSession s = at(i);
        if (s.deviceId != self) out.push_back(std::move(s));
    }
    return out;
}

void TkdDeviceSessionList::revoke(uint32_t sessionId, Done onCompleted)
{
    Rest::TkdRESTDeviceSessionRemoveRequest::create(m_ctx, sessionId)->start(std::move(onCompleted));
}

void TkdDeviceSessionList::revokeAll()
{
    for (const TkdDeviceSession& s : deviceList()) revoke(s.sessionId, [](const std::optional<Rest::TkdRESTError>&) {});
}

void TkdDeviceSessionList::revokeDevice(const QString& deviceId, Done callback)
{
    const uint32_t id = findDevice(deviceId).sessionId;
    if (id < 1) {
        if (callback) callback(Rest::TkdRESTError(2, 0, QString(""), QString("")));
        return;
    }
    revoke(id, std::move(callback));
}

void TkdDeviceSessionList::__onDeviceSessionRevoked(UiContext&, uint32_t) {}

void TkdDeviceSessionList::__onDeviceSessionsChanged(UiContext& ctx)
{
    if (const auto list = current(ctx)) list->m_listeners.notify();
}

} // namespace TKD
